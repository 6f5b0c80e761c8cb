#!/usr/bin/env python3
"""Writes resources/layouts/ from the column catalogue and the page definitions.

Run once to lay the pages out again from scratch; hand edits to the JSON files
are lost when it runs. Usage: python3 tools/layoutgen/generate.py
"""
import os

from formkit import OUT, write_layout
import pages_a_e
import pages_g_j
import pages_k_z
import pages_s

FRAME_FONT = {"family": "MS Sans Serif", "size": 11, "bold": False, "italic": False, "underline": False,
              "color": "#000000"}


def frame():
    w = "formLOC30"
    e = [{"kind": "window", "name": w, "parent": "", "x": 0, "y": 0, "w": 808, "h": 592,
          "caption": "Medical Necessity and Level of Care Assessment 3.0", "windowState": "maximized",
          "color": "#A0A0A0", "font": FRAME_FONT,
          "events": {"create": "FormCreate", "show": "FormShow", "close": "FormClose", "resize": "FormResize",
                     "mouseWheel": "FormMouseWheel"}},
         {"kind": "table", "name": "tblMNLOC30", "parent": w, "table": "mnloc30", "key": "FORMID",
          "events": {"afterInsert": "tblMNLOCAfterInsert"}},
         {"kind": "datasource", "name": "dsMNLOC30", "parent": w, "dataSet": "tblMNLOC30"},
         {"kind": "toolbar", "name": "MyToolbar", "parent": w, "x": 0, "y": 0, "w": 808, "h": 30}]
    x = 2

    def tool(kind, name, width, **props):
        nonlocal x
        el = {"kind": kind, "name": name, "parent": "MyToolbar", "x": x, "y": 3, "w": width, "h": 24}
        el.update(props)
        e.append(el)
        if el.get("visible", True):
            x += width + 2
        return el

    tool("navigator", "RzDBNavigator1", 28, dataSource="dsMNLOC30", buttons=["post"], takesFocus=False,
         hint="Post")
    tool("toolbutton", "btnPhysicianSig", 28, caption="Print Physician's Signature Form", visible=False,
         takesFocus=False, events={"click": "btnPhysicianSigClick"})
    tool("toolbutton", "RzToolButton1", 60, caption="Validate", color="#008000", takesFocus=False,
         font={"bold": True, "color": "#FFFFFF"}, events={"click": "RzToolButton1Click"})
    tool("combo", "RzComboBox1", 150, text="STATUS:    ", tabStop=False,
         items=[["Print Physician's Signature Form", "Print Physician's Signature Form"]],
         events={"change": "RzComboBox1Change", "closeUp": "RzComboBox1CloseUp", "exit": "RzComboBox1CloseUp"})
    tool("imagebutton", "BtnSkipBackward", 44, caption="First", image="first", takesFocus=False,
         events={"click": "BtnSkipBackwardClick"})
    tool("imagebutton", "BtnPreviewPreviousPage", 56, caption="Previous ", image="previous", takesFocus=False,
         events={"click": "BtnPreviewPreviousPageClick"})
    tool("label", "lblpageno", 76, caption="Page 1 of 33", font={"bold": True})
    tool("imagebutton", "BtnPreviewNextPage", 44, caption="Next", image="next", takesFocus=False,
         events={"click": "BtnPreviewNextPageClick"})
    tool("imagebutton", "BtnSkipForward", 44, caption="Last", image="last", takesFocus=False,
         events={"click": "BtnSkipForwardClick"})
    bar = tool("toolbar", "RzToolbar1", 110)
    e.append({"kind": "label", "name": "RzLabel1", "parent": "RzToolbar1", "x": 2, "y": 5, "w": 40, "h": 14,
              "caption": "Search"})
    e.append({"kind": "edit", "name": "txtSearch", "parent": "RzToolbar1", "x": 44, "y": 1, "w": 64, "h": 21,
              "charCase": "upper", "tabStop": False, "events": {"keyPress": "txtSearchKeyPress"}})
    tool("imagebutton", "BtnPrintPreview", 76, caption="Print Preview", image="preview", takesFocus=False,
         events={"click": "BtnPrintPreviewClick"})
    tool("imagebutton", "BtnPrint", 44, caption="Print", image="print", takesFocus=False,
         events={"click": "BtnPrintClick"})
    tool("toolbutton", "BtnExit", 44, caption="EXIT", takesFocus=False, font={"bold": True},
         events={"click": "BtnExitClick"})
    assert x <= 808, x
    e.append({"kind": "pagecontrol", "name": "Pageform", "parent": w, "x": 0, "y": 30, "w": 808, "h": 562,
              "events": {"change": "PageformChange"}})
    e.append({"kind": "panel", "name": "pnlPrinting", "parent": w, "x": 0, "y": 0, "w": 808, "h": 592,
              "caption": "Printing....Please Wait.", "visible": False, "color": "#FFFFFF",
              "font": {"size": 19, "bold": True}})
    write_layout(os.path.join(OUT, "frame.json"), {"frame": True}, e)


def main():
    os.makedirs(OUT, exist_ok=True)
    frame()
    for build in pages_a_e.PAGES + pages_g_j.PAGES + pages_k_z.PAGES + pages_s.PAGES:
        page = build()
        page.write()
        print("page %2d: %4d elements, content to y=%d" % (page.number, len(page.elements), page.y))


if __name__ == "__main__":
    main()

"""Building blocks for the assessment page layouts.

A Page collects elements in creation order. Item controls are bound through
bind(), which takes kind, list entries, typing limit and initial state from the
column catalogue, so every page starts from the catalogue and only adds names,
handlers, placement and the paper form's drawing.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CATALOG = os.path.join(ROOT, "resources", "catalog", "mnloc30.tsv")
OUT = os.path.join(ROOT, "resources", "layouts")

ANSWER_COLOUR = "#FFFF80"  # light yellow of the answer boxes
LEFT, RIGHT = 12, 776       # frame of the form on the panel
CODE_COL = 112              # right edge of the "Enter Code" column
TEXT_X = 120

INPUT_KIND = {"list": "rzcombo", "edit": "rzedit", "maskedit": "maskedit", "buttonedit": "buttonedit",
              "date": "datepicker", "check": "dbcheckbox", "memo": "dbmemo", "display": "dbtext"}
INPUT_KINDS = {"edit", "dbedit", "rzedit", "buttonedit", "maskedit", "datepicker", "rzcombo", "dbcombo", "combo",
               "checkbox", "dbcheckbox", "dbmemo", "memo"}

ROUTES = ["1=by mouth (PO)", "2=sub lingual (SL)", "3=intramuscular (IM)", "4=intravenous (IV)",
          "5=subcutaneous (SQ)", "6=rectal (R)", "7=topical", "8=inhalation", "9=enteral tube", "10=other"]
FREQUENCIES = ["PR (PRN as necessary)", "1H (QH every hour)", "2H (Q2H every 2 hours)", "3H (Q3H every 3 hours)",
               "4H (Q4H every 4 hours)", "6H (Q6H every 6 hours)", "8H (Q8H every 8 hours)",
               "1D (QD or HS once daily)", "2D (BID two times daily - includes every 12hours)",
               "3D (TID three times daily)", "4D (QID four times daily)", "5D (five times daily)",
               "QO (QO every other day)", "1W (Q week - once each week)", "2W (twice every week)",
               "3W (three times every week)", "4W (four times each week)", "5W (five times each week)",
               "6W (six times each week)", "1M (Q month - once every month)", "2M (twice every month)",
               "C  (C: continuous)", "O  (other)"]


def load_catalog():
    cols = {}
    header = False
    with open(CATALOG, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if not header:
                header = True
                continue
            c = line.split("\t")
            codes = [("" if x == "(blank)" else x) for x in c[7].split(",")] if c[7] else []
            cols[c[0].upper()] = {"name": c[0], "type": c[3], "width": int(c[4] or 0),
                                  "page": 0 if c[5] == "-" else int(c[5]), "input": c[6], "codes": codes,
                                  "limit": int(c[8] or 0), "disabled": c[9] == "1"}
    return cols


CAT = load_catalog()


def text_width(text, size=11, bold=False):
    return int(math.ceil(len(text) * size * (0.56 if bold else 0.52))) + 4


def fit(texts, x, size=11):
    """Breaks lines that would run past the form's right edge, keeping their indent."""
    import textwrap
    room = int((RIGHT - 6 - x) / (size * 0.52)) - 1
    out = []
    for t in texts:
        if len(t) <= room:
            out.append(t)
            continue
        indent = "    " if t[:2].strip().rstrip(".").isdigit() or t[:1] in "-" else ""
        out.extend(textwrap.wrap(t, room, subsequent_indent=indent))
    return out


def entries_for(col):
    name = col["name"].upper()
    if name.startswith("S92MED"):
        return [[r, r.split("=")[0]] for r in ROUTES]
    if name.startswith("S93MED"):
        return [[f, f.split(" ")[0]] for f in FREQUENCIES]
    out = []
    for code in col["codes"]:
        if code == "-2":
            out.append(["-", "-2"])
        elif col["type"] == "text":
            out.append([code, code[:col["width"]]])
        else:
            out.append([code, code])
    return out


class Page:
    def __init__(self, number, height=1056, width=788, sheet=None, caption=None, scroll=None, show=True):
        self.number = number
        self.elements = []
        self.by_name = {}
        self.bound = set()
        self.origin = [("", 0, 0)]
        self.label_count = 0
        self.shape_count = 0
        self.y = 0
        self.tab_sequence = None
        sheet = sheet or "Page%d" % number
        if caption is None:
            caption = "Page %d" % number if number < 10 else "Page%d" % number
        scroll = scroll or "ScrollBox%d" % number
        events = {}
        if show:
            events["show"] = "%sShow" % sheet
        self.sheet = self.add({"kind": "tabsheet", "name": sheet, "parent": "Pageform", "align": "client",
                               "caption": caption, "events": events})
        self.add({"kind": "scrollbox", "name": scroll, "parent": sheet, "align": "client"})
        self.panel = "PanelPage%d" % number
        self.add({"kind": "panel", "name": self.panel, "parent": scroll, "x": 0, "y": 0, "w": width, "h": height,
                  "tag": -1, "color": "#FFFFFF", "bevel": False,
                  "font": {"family": "Arial", "size": 11, "bold": False, "italic": False, "underline": False,
                           "color": "#000000"}})
        self.origin = [(self.panel, 0, 0)]
        self.header()

    # --- elements -------------------------------------------------------
    def add(self, element):
        name = element["name"]
        assert name not in self.by_name, "duplicate name " + name
        self.elements.append(element)
        self.by_name[name] = element
        return element

    def parent(self):
        return self.origin[-1]

    def place(self, element, x, y, w, h):
        pname, ox, oy = self.parent()
        element.setdefault("parent", pname)
        e = {"kind": element.pop("kind"), "name": element.pop("name"), "parent": element.pop("parent"),
             "x": x - ox, "y": y - oy, "w": w, "h": h}
        e.update(element)
        return self.add(e)

    def label(self, x, y, text, size=None, bold=False, italic=False, color=None, w=None, h=None, name=None,
              tag=None, wrap=False, **extra):
        if name is None:
            self.label_count += 1
            name = "lblP%d_%d" % (self.number, self.label_count)
        e = {"kind": "label", "name": name, "caption": text}
        font = {}
        if size:
            font["size"] = size
        if bold:
            font["bold"] = True
        if italic:
            font["italic"] = True
        if color:
            font["color"] = color
        if font:
            e["font"] = font
        if tag is not None:
            e["tag"] = tag
        if wrap:
            e["wordWrap"] = True
        e.update(extra)
        lh = h or ((size or 11) + 4)
        return self.place(e, x, y, w or text_width(text, size or 11, bold), lh)

    def lines(self, x, y, texts, size=None, bold=False, pitch=15, **kw):
        for i, t in enumerate(texts):
            if t:
                self.label(x, y + i * pitch, t, size=size, bold=bold, **kw)
        return len(texts) * pitch

    def shape(self, x, y, w, h, brush=None, tag=0, pen="solid", shape="rectangle", name=None):
        if name is None:
            self.shape_count += 1
            name = "shpP%d_%d" % (self.number, self.shape_count)
        e = {"kind": "shape", "name": name, "shape": shape, "pen": pen, "tag": tag}
        if brush:
            e["brush"] = brush
        return self.place(e, x, y, w, h)

    def hline(self, x, y, w):
        return self.shape(x, y, w, 1)

    def vline(self, x, y, h):
        return self.shape(x, y, 1, h)

    def display(self, name, field, x, y, w, h=16, tag=0, **extra):
        e = {"kind": "dbtext", "name": name, "field": field, "tag": tag}
        e.update(extra)
        return self.place(e, x, y, w, h)

    def bind(self, code, x, y, w, h, name=None, kind=None, events=None, **extra):
        col = CAT[code.upper()]
        assert col["page"] == self.number, "%s is not on page %d" % (code, self.number)
        assert col["name"] not in self.bound, "%s bound twice" % code
        self.bound.add(col["name"])
        kind = kind or INPUT_KIND[col["input"]]
        prefix = {"rzcombo": "cmb", "dbcombo": "cmb", "dbcheckbox": "chk", "datepicker": "date", "dbtext": "txt",
                  "dbmemo": "mem"}.get(kind, "edt")
        e = {"kind": kind, "name": name or prefix + col["name"], "field": col["name"]}
        if col["input"] == "list":
            e["items"] = entries_for(col)
        if kind in ("rzedit", "dbedit", "buttonedit", "maskedit", "dbmemo"):
            limit = col["limit"] or (col["width"] if col["type"] == "text" else 0)
            if limit:
                e["typingLimit"] = limit
        if col["disabled"]:
            e["enabled"] = False
        if kind not in ("dbcheckbox", "dbtext"):
            e["color"] = ANSWER_COLOUR
        e["tag"] = 0
        if events:
            e["events"] = events
        e.update(extra)
        if kind == "rzcombo" and "mouseWheel" not in e.get("events", {}):
            e.setdefault("events", {})["mouseWheel"] = "FormMouseWheel"
        return self.place(e, x, y, w, h)

    # --- containers -----------------------------------------------------
    def group(self, name, y=None, x=4, w=780, caption="", **extra):
        y = self.y if y is None else y
        pname, ox, oy = self.parent()
        e = {"kind": "groupbox", "name": name, "caption": caption, "flat": True}
        e.update(extra)
        g = self.place(e, x, y, w, 10)
        self.origin.append((name, x, y))
        return g

    def end_group(self, bottom=None):
        name, x, y = self.origin.pop()
        bottom = self.y if bottom is None else bottom
        self.by_name[name]["h"] = max(10, bottom - y)

    # --- the paper form ---------------------------------------------------
    def header(self):
        self.label(LEFT, 6, "Individual", bold=True, name="lblIndividual%d" % self.number)
        self.display("txtHdrA0500A_%d" % self.number, "A0500A", LEFT, 22, 120)
        self.display("txtHdrA0500B_%d" % self.number, "A0500B", LEFT + 124, 22, 16)
        self.display("txtHdrA0500C_%d" % self.number, "A0500C", LEFT + 144, 22, 150)
        self.display("txtHdrA0500D_%d" % self.number, "A0500D", LEFT + 298, 22, 34)
        self.hline(LEFT, 40, 336)
        self.label(380, 6, "Identifier", bold=True, name="lblIdentifier%d" % self.number)
        self.display("txtHdrA0700_%d" % self.number, "A0700", 380, 22, 130)
        self.hline(380, 40, 140)
        self.label(560, 6, "Date", bold=True, name="lblDate%d" % self.number)
        self.display("txtHdrDATECREATED_%d" % self.number, "DATECREATED", 560, 22, 100)
        self.hline(560, 40, 120)
        self.y = 52

    def banner(self, letter, title):
        y = self.y
        self.shape(LEFT, y, RIGHT - LEFT, 24, brush="#000000", tag=-1)
        self.label(LEFT + 6, y + 4, "Section " + letter, size=13, bold=True, color="#FFFFFF")
        self.label(TEXT_X + 20, y + 4, title, size=13, bold=True, color="#FFFFFF")
        self.y = y + 24

    def subbanner(self, text, note=None):
        y = self.y
        self.shape(LEFT, y, RIGHT - LEFT, 20, brush="#D3D3D3", tag=-1)
        self.label(LEFT + 6, y + 3, text, bold=True)
        if note:
            self.label(LEFT + 12 + text_width(text, 11, True), y + 3, note, italic=True)
        self.y = y + 20

    def frame(self, h, divider=True):
        """Top line and the verticals of one item block of height h."""
        y = self.y
        self.hline(LEFT, y, RIGHT - LEFT)
        self.vline(LEFT, y, h)
        if divider:
            self.vline(CODE_COL, y, h)
        self.vline(RIGHT, y, h)
        self.y = y + h

    def close(self):
        self.hline(LEFT, self.y, RIGHT - LEFT)
        self.y += 6

    def heading(self, y, code, title, note=None):
        text = ("%s. %s" % (code, title) if code else title) if title else code
        if not text:
            return
        self.label(TEXT_X, y, text, bold=True)
        if note:
            self.label(TEXT_X + text_width(text, 11, True) + 4, y, note)

    def combo_item(self, code, title, question=(), legend=(), name=None, events=None, field=None, w=44,
                   note=None, prompt="Enter Code", min_h=50, **extra):
        """One coded item: answer box in the code column, heading, question and legend on the right."""
        y = self.y
        question = fit(question, TEXT_X)
        legend = fit(legend, TEXT_X + 12)
        body = list(question) + list(legend)
        h = max(min_h, 24 + 15 * len(body) + 6)
        self.frame(h)
        self.label(LEFT + 8, y + 5, prompt, size=10)
        self.heading(y + 5, code, title, note)
        self.lines(TEXT_X, y + 22, list(question))
        self.lines(TEXT_X + 12, y + 22 + 15 * len(question), list(legend))
        top = y + 24 if h >= 50 else y + (h - 21) // 2
        return self.bind(field or code, LEFT + (CODE_COL - LEFT - w) // 2, top, w, 21, name=name,
                         events=events, **extra)

    def edit_item(self, code, title, question=(), name=None, events=None, field=None, w=60, note=None,
                  prompt="Enter", min_h=50, kind=None, **extra):
        y = self.y
        h = max(min_h, 24 + 15 * len(question) + 6)
        self.frame(h)
        self.label(LEFT + 8, y + 5, prompt, size=10)
        self.heading(y + 5, code, title, note)
        self.lines(TEXT_X, y + 22, list(question))
        return self.bind(field or code, LEFT + (CODE_COL - LEFT - w) // 2, y + 24, w, 21, name=name,
                         events=events, kind=kind, **extra)

    def check_item(self, code, title, intro=(), members=(), note=None, columns=1, row_h=18, col_w=None,
                   prompt="Check all that apply"):
        """A check group: members are (field, caption, name, events); boxes carry the item texts."""
        y = self.y
        rows = int(math.ceil(len(members) / columns))
        h = 24 + 15 * len(intro) + rows * row_h + 6
        self.frame(h)
        self.label(LEFT + 6, y + 5, prompt, size=10, w=CODE_COL - LEFT - 8, h=28, wordWrap=True)
        self.heading(y + 5, code, title, note)
        self.lines(TEXT_X, y + 22, list(intro))
        top = y + 22 + 15 * len(intro)
        col_w = col_w or (RIGHT - TEXT_X - 8) // columns
        out = []
        for i, m in enumerate(members):
            field, caption = m[0], m[1]
            name = m[2] if len(m) > 2 else None
            events = m[3] if len(m) > 3 else None
            c, r = divmod(i, rows)
            out.append(self.bind(field, TEXT_X + c * col_w, top + r * row_h, col_w - 6, 17, name=name,
                                 events=events, caption=caption))
        return out

    def table_rows(self, rows, cols_x, row_h=24, text_x=TEXT_X + 12, w=44, first_line=True):
        """Rows of a table: each row is (text, [(field, name, events), ...]) with answer boxes at cols_x."""
        out = []
        for text, cells in rows:
            y = self.y
            if first_line:
                self.hline(TEXT_X, y, RIGHT - TEXT_X)
            texts = text if isinstance(text, (list, tuple)) else [text]
            rh = max(row_h, 6 + 15 * len(texts))
            self.lines(text_x, y + 4, texts)
            for cx, cell in zip(cols_x, cells):
                if cell is None:
                    continue
                field, name, events = (list(cell) + [None, None])[:3]
                out.append(self.bind(field, cx, y + (rh - 21) // 2, w, 21, name=name, events=events))
            self.y = y + rh
        return out

    # --- output -----------------------------------------------------------
    def check_complete(self):
        expected = {c["name"] for c in CAT.values() if c["page"] == self.number}
        missing = expected - self.bound
        assert not missing, "page %d misses %s" % (self.number, sorted(missing))
        assert self.y <= self.by_name[self.panel]["h"], "page %d runs to %d" % (self.number, self.y)

    def assign_tab_order(self):
        inputs = [e for e in self.elements if e["kind"] in INPUT_KINDS and e.get("tabStop", True)]
        if self.tab_sequence:
            order = {n: i + 1 for i, n in enumerate(self.tab_sequence)}
            rest = [e for e in inputs if e["name"] not in order]
            for e in rest:
                order[e["name"]] = len(order) + 1
        else:
            order = {e["name"]: i + 1 for i, e in enumerate(inputs)}
        for e in inputs:
            e["tabOrder"] = order[e["name"]]

    def write(self):
        self.check_complete()
        self.assign_tab_order()
        path = os.path.join(OUT, "page%02d.json" % self.number)
        write_layout(path, {"page": self.number}, self.elements)


def write_layout(path, head, elements):
    lines = []
    for e in elements:
        lines.append(json.dumps(e, ensure_ascii=False, separators=(", ", ": ")))
    head_text = json.dumps(head, ensure_ascii=False, separators=(", ", ": "))[:-1]
    with open(path, "w", encoding="utf-8") as f:
        f.write(head_text + ", \"elements\": [\n")
        f.write(",\n".join(lines))
        f.write("\n]}\n")

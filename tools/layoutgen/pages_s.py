"""Pages 30 to 33: the state's LTC Medicaid Information supplement (section S)."""
from formkit import Page, LEFT, RIGHT, TEXT_X, ANSWER_COLOUR, ROUTES, FREQUENCIES, text_width
from pages_a_e import AUTO

S6_CODES_A = ["1. Less than once a week", "2. 1 to 6 times a week", "3. Once a day", "4. Twice a day",
              "5. 3-11 times a day", "6. Every 2 hours", "7. Hourly/continuous"]
S6_CODES_B = S6_CODES_A[:5] + ["6. 6-23 hours", "7. 24-hour continuous"]
REGIONS = ["01 - Lubbock", "02 - Abilene", "03 - Arlington", "04 - Tyler", "05 - Beaumont", "06 - Houston",
           "07 - Austin", "08 - San Antonio", "09 - Midland", "10 - El Paso", "11 - Edinburg"]


def cells(p, h, xs):
    """One boxed row of fields: a frame of height h with separators at xs."""
    y = p.y
    p.hline(LEFT, y, RIGHT - LEFT)
    p.vline(LEFT, y, h)
    p.vline(RIGHT, y, h)
    for x in xs:
        p.vline(x, y, h)
    p.y = y + h
    return y


def caption(p, x, y, lines):
    for i, t in enumerate(lines if isinstance(lines, (list, tuple)) else [lines]):
        p.label(x + 4, y + 3 + i * 13, t, size=10)


def s_heading(p, text, note=None):
    p.subbanner(text, note)


def page30():
    p = Page(30, scroll="ScrollBox29")
    p.sheet["events"]["enter"] = "Page29OnEnter"
    p.banner("S", "LTC Medicaid Information")
    s_heading(p, "S1. Medicaid Information of the Individual")
    y = cells(p, 44, [200])
    caption(p, LEFT, y, ["Medicaid Client Indicator", "1. Medicaid"])
    p.bind("S1A", 150, y + 10, 30, 21)
    caption(p, 200, y, "Individual Address")
    p.bind("S1B", 206, y + 18, 540, 21, name="DBEdit1", kind="dbedit")
    y = cells(p, 44, [330, 420, 560])
    caption(p, LEFT, y, "City")
    p.bind("S1C", LEFT + 6, y + 18, 300, 21, name="DBEdit2", kind="dbedit")
    caption(p, 330, y, "State")
    p.bind("S1D", 336, y + 18, 40, 21, name="DBEdit3", kind="dbedit", events={"change": "DBEdit3Change"})
    caption(p, 420, y, "ZIP Code")
    p.bind("S1E", 426, y + 18, 110, 21, name="DBEdit4", kind="dbedit",
           events={"keyPress": "edtS1FKeyPress", "exit": "DBEdit4Exit"})
    caption(p, 560, y, "Phone")
    p.bind("S1F", 566, y + 18, 150, 21, events={"keyPress": "edtS1FKeyPress", "exit": "edtS1FExit"})
    s_heading(p, "S2. Claims Processing Information")
    y = cells(p, 48, [200, 360, 580])
    caption(p, LEFT, y, ["DADS Vendor/Site ID", "Number"])
    p.bind("S2A", LEFT + 6, y + 30, 120, 16, name="txtS2A", font={"bold": True})
    caption(p, 200, y, ["Contract/Provider", "Number"])
    p.bind("S2B", 206, y + 30, 140, 16, name="txtS2B", font={"bold": True})
    caption(p, 360, y, "Service Group")
    p.bind("S2C", 366, y + 20, 50, 21, kind="dbcombo", events={"change": "cmbS2CChange"})
    p.label(424, y + 18, "3. CBA   11. PACE   17. CWP", size=9)
    p.label(424, y + 30, "18. MDCP   19. Star + Plus", size=9)
    caption(p, 580, y, "NPI Number")
    p.bind("S2D", 586, y + 30, 140, 16, name="txtS2D", font={"bold": True})
    y = cells(p, 54, [200, 360, 560])
    caption(p, LEFT, y, "Region")
    p.bind("S2E", LEFT + 6, y + 20, 50, 21, hint="\r".join(REGIONS))
    caption(p, 200, y, "Purpose Code")
    p.bind("S2F", 206, y + 20, 60, 21, visible=False)
    caption(p, 360, y, "HHA License #")
    p.place({"kind": "combo", "name": "ComboBox1", "text": "ComboBox1", "items": [["0000000", "0000000"]],
             "tag": 0, "events": {"select": "ComboBox1Select", "exit": "ComboBox1Exit"}}, 366, y + 20, 180, 21)
    p.bind("S2G", 366, y + 20, 160, 21, events={"keyDown": "edtS2GKeyDown", "exit": "edtS2GExit"})
    caption(p, 560, y, ["HHA License #", "Expiration Date"])
    p.bind("S2H", 566, y + 30, 130, 21)
    s_heading(p, "S3. Primary Diagnosis")
    y = cells(p, 44, [200])
    caption(p, LEFT, y, "ICD Code")
    p.bind("S3A", LEFT + 6, y + 18, 130, 21, readOnly=True, tag=10,
           events={"buttonClick": "edtI8000CODEButtonClick"})
    caption(p, 200, y, "ICD Description")
    p.bind("S3B", 206, y + 18, 540, 21, readOnly=True, tabStop=False)
    y = p.y
    p.shape(LEFT, y, RIGHT - LEFT, 22, brush="#D3D3D3", tag=-1)
    p.label(LEFT + 6, y + 4, "S4. For DADS use only", bold=True)
    p.y = y + 22
    s_heading(p, "S5. Assessing Nurses")
    y = cells(p, 46, [])
    p.label(LEFT + 6, y + 4, "Certification:", bold=True)
    p.label(LEFT + 6, y + 18, "To the best of my knowledge, I certify to the")
    p.label(LEFT + 6, y + 31, "accuracy and completeness of this information.")
    cols = [130, 380, 560]
    y = cells(p, 22, cols + [680])
    for x, t in zip(cols + [680], ["Last Name", "License #", "License State", "Signature Date"]):
        caption(p, x, y + 2, t)
    nurses = [("HHA RN", "S5A", "S5B", "S5C", None, {}, {}, {}),
              ("DADS RN", "S5D", "S5E", "S5F", "S5G", {}, {}, {"change": "edtS5FChange"}),
              ("PACE RN", "S5H", "S5I", "S5J", None, {}, {}, {}),
              ("HMO RN", "S5K", "S5L", "S5M", None, {"change": "edtS5KChange"}, {"change": "edtS5LChange"}, {})]
    for title, last, licence, state, date, ev1, ev2, ev3 in nurses:
        y = cells(p, 30, cols + [680])
        p.label(LEFT + 6, y + 8, title, bold=True)
        p.bind(last, cols[0] + 6, y + 5, 236, 21, events=ev1 or None)
        p.bind(licence, cols[1] + 6, y + 5, 160, 21, events=ev2 or None)
        p.bind(state, cols[2] + 6, y + 5, 40, 21, events=ev3 or None)
        if date:
            p.bind(date, 686, y + 5, 84, 21)
    s_heading(p, "S6. Additional Medical Necessity Information")
    y = cells(p, 140, [390])
    caption(p, LEFT, y, "Tracheostomy Care")
    p.bind("S6A", LEFT + 10, y + 20, 50, 21, hint="\r".join(S6_CODES_A))
    p.lines(LEFT + 70, y + 20, S6_CODES_A, size=10, pitch=14)
    caption(p, 390, y, "Ventilator/Respirator")
    p.bind("S6B", 400, y + 20, 50, 21, hint="\r".join(S6_CODES_B), events={"exit": AUTO})
    p.lines(460, y + 20, S6_CODES_B, size=10, pitch=14)
    p.close()
    return p


def page31():
    p = Page(31, scroll="ScrollBox30")
    p.banner("S", "LTC Medicaid Information (continued)")
    s_heading(p, "S6. Additional Medical Necessity Information (continued)")
    y = cells(p, 44, [390])
    caption(p, LEFT, y, ["Number of hospitalizations in the last", "90 days"])
    p.bind("S6C", 300, y + 10, 50, 21)
    caption(p, 390, y, ["Number of emergency room visits in the", "last 90 days"])
    p.bind("S6D", 690, y + 10, 50, 21)
    y = cells(p, 112, [260, 520])
    caption(p, LEFT, y, "Oxygen Therapy")
    p.bind("S6E", LEFT + 10, y + 18, 50, 21, hint="\r".join(S6_CODES_B), events={"keyPress": "cmbS6EKeyPress"})
    p.lines(LEFT + 66, y + 16, S6_CODES_B, size=9, pitch=13)
    caption(p, 260, y, ["Special Ports/Central Lines/PICC", "(Y/N/U)"])
    p.bind("S6F", 270, y + 34, 70, 21, name="DBComboBox1", kind="dbcombo", events={"keyPress": "cmbS6EKeyPress"})
    caption(p, 520, y, ["At what developmental level is the", "individual functioning?"])
    p.bind("S6G", 530, y + 34, 50, 21, events={"change": "cmbS6GChange", "keyPress": "cmbS6EKeyPress"},
           hint="\r".join(["1", "2", "3", "4", "5", "6", "-. Unknown or unable to assess"]))
    p.label(590, y + 36, "-. Unknown or unable to assess", size=9)
    y = cells(p, 48, [390])
    caption(p, LEFT, y, ["Enter the number of times this individual", "has fallen in the last 90 days"])
    p.bind("S6H", 300, y + 12, 50, 21, events={"change": "edtS6HChange"})
    caption(p, 390, y, ["In how many of the falls listed above was", "the person physically restrained prior to",
                        "the fall?"])
    p.bind("S6I", 690, y + 12, 50, 21)
    y = cells(p, 22, [])
    caption(p, LEFT, y + 2, "Number of the falls above by contributory factor:")
    factors = [("S6J1", ["Environmental (debris, slick or wet floors,", "lighting, etc.)"]),
               ("S6J2", ["Medication(s)"]), ("S6J3", ["Major Change in Medical Condition"]),
               ("S6J4", ["Poor Balance/Weakness"]), ("S6J5", ["Confusion/Disorientation"]),
               ("S6J6", ["Assault by Individual or Caregiver"])]
    for i in range(0, 6, 2):
        y = cells(p, 36, [390])
        for j, x in enumerate((LEFT, 390)):
            field, text = factors[i + j]
            caption(p, x, y, text)
            p.bind(field, x + 300, y + 7, 50, 21)
    s_heading(p, "S7. Physician's Evaluation and Recommendation")
    yn = "\r".join(["Y=1", "N=0"])
    y = cells(p, 40, [])
    caption(p, LEFT, y, ["Did an MD/DO certify that this individual has a medical condition that requires care",
                         "under the direction of an MD/DO?"])
    p.bind("S7A", 690, y + 9, 50, 21, hint=yn, events={"change": "cmbS7AChange"})
    y = cells(p, 40, [])
    caption(p, LEFT, y, ["Did a military physician providing care to the individual make a", "recommendation for"
                         " this individual?"])
    p.bind("S7B", 690, y + 9, 50, 21, hint=yn, events={"change": "cmbS7BChange"})
    y = cells(p, 44, [300, 500])
    caption(p, LEFT, y, "MD/DO Last Name")
    p.bind("S7C", LEFT + 6, y + 18, 270, 21,
           events={"keyPress": "edtS7CKeyPress", "change": "edtS7CChange", "exit": "edtS7CExit"})
    caption(p, 300, y, "MD/DO License #")
    p.bind("S7D", 306, y + 18, 170, 21)
    caption(p, 500, y, "MD/DO License State")
    p.bind("S7E", 506, y + 18, 40, 21, events={"change": "edtS7EChange"})
    y = cells(p, 40, [])
    p.bind("S7ECKBOX", LEFT + 8, y + 4, 500, 17, name="DBCheckBox134",
           caption="Indicate Physician Signature on file by checking box")
    p.label(LEFT + 26, y + 22, "[Required for Initial Assessments]", italic=True)
    y = cells(p, 22, [])
    p.label(LEFT + 6, y + 4, "The following MD/DO information is required if MD/DO is")
    x = LEFT + 6 + text_width("The following MD/DO information is required if MD/DO is") + 2
    p.label(x, y + 4, "not", font={"bold": True, "underline": True})
    p.label(x + 26, y + 4, "licensed in Texas.")
    y = cells(p, 44, [300])
    caption(p, LEFT, y, "MD/DO First Name")
    p.bind("S7F", LEFT + 6, y + 18, 270, 21)
    caption(p, 300, y, "MD/DO Address")
    p.bind("S7G", 306, y + 18, 440, 21)
    y = cells(p, 44, [300, 420, 560])
    caption(p, LEFT, y, "MD/DO City")
    p.bind("S7H", LEFT + 6, y + 18, 270, 21)
    caption(p, 300, y, "MD/DO State")
    p.bind("S7I", 306, y + 18, 40, 21)
    caption(p, 420, y, "MD/DO ZIP Code")
    p.bind("S7J", 426, y + 18, 110, 21, events={"keyPress": "edtS7JKeyPress", "exit": "edtS7JExit"})
    caption(p, 560, y, "MD/DO Phone")
    p.bind("S7K", 566, y + 18, 150, 21, events={"exit": AUTO})
    p.close()
    return p


def page32():
    p = Page(32, scroll="ScrollBox31")
    p.banner("S", "LTC Medicaid Information (continued)")
    s_heading(p, "S9. Medications")
    y = cells(p, 70, [])
    p.label(LEFT + 6, y + 4, "List all medications that the individual received during the last 30 days. Include"
                             " scheduled medications that are used regularly,")
    p.label(LEFT + 6, y + 18, "but less than weekly.")
    p.label(LEFT + 6, y + 36, "Medication Certification:", bold=True)
    p.bind("S9CKBOX", LEFT + 6, y + 50, 700, 17,
           caption="I certify this individual is taking no medications OR the medications listed below are correct")
    cols = [(40, "1. Medication Name and Dose Ordered", 480), (530, "2. RA", 60), (600, "3. Freq", 80),
            (690, "4. PRN-n", 80)]
    y = cells(p, 22, [c[0] - 6 for c in cols])
    for x, t, _ in cols:
        p.label(x, y + 4, t, bold=True, size=10)
    route_hint = "\r".join(ROUTES)
    freq_hint = "\r".join(FREQUENCIES)
    short_hint = "\r".join(["PR (PR: (PRN) as necessary)", "1H (1H: (qh) every hour)", "2H (2H: (q2h) every 2 hours)",
                            "3H (3H: (q2h) every 3 hours)", "4H (4H: (q2h) every 4 hours)",
                            "6H (6H: (q2h) every 6 hours)", "8H (8H: (q2h) every 8 hours)",
                            "1D (1D: (qd or hs) once daily)", "2D (2D: (BID) twice daily or every 12hours)",
                            "3D (3D: (TID) three times daily)", "4D (4D: (QID) four times daily)",
                            "QO (QO: (QOD) every other day)", "1W (1W: once every week)", "2W (2W: twice every week)",
                            "3W (3W: three times every week)", "1M (1M: once every month)",
                            "2M (2M: twice every month)", "C   (C: continuous)"])
    for n in range(1, 21):
        y = cells(p, 26, [c[0] - 6 for c in cols])
        p.label(LEFT + 6, y + 6, "%d." % n)
        p.bind("S91MED%d" % n, 40, y + 3, 480, 21, typingLimit=30,
               events={"change": "edtS91MED%dChange" % n, "buttonClick": "MedicationsButtonClick"})
        p.bind("S92MED%d" % n, 530, y + 3, 37, 21, hint=route_hint, style="dropDownList", dropDownOnType=True,
               events={"exit": "cmbS92MED%dExit" % n, "mouseWheel": "cmbS92MED1MouseWheel"})
        p.bind("S93MED%d" % n, 600, y + 3, 58, 21, hint=short_hint if n in (10, 20) else freq_hint,
               style="dropDownList", dropDownOnType=True,
               events={"change": "cmbS93MED%dChange" % n, "exit": "cmbS93MED%dExit" % n})
        ev = {"keyPress": "edtS94MED1KeyPress", "change": "edtS94MED%dChange" % n}
        if n == 20:
            ev["exit"] = AUTO
        p.bind("S94MED%d" % n, 690, y + 3, 50, 21, kind="dbedit", events=ev)
    p.close()
    y = p.y + 4
    p.label(LEFT, y, "Route of Administration (RA) Codes:", bold=True, size=10)
    for i, r in enumerate(ROUTES):
        p.label(LEFT + 10 + (i % 5) * 150, y + 14 + (i // 5) * 13, r, size=9)
    y += 46
    p.label(LEFT, y, "Frequency Codes:", bold=True, size=10)
    for i, f in enumerate(FREQUENCIES):
        p.label(LEFT + 10 + (i % 3) * 255, y + 14 + (i // 3) * 13, f, size=9)
    p.y = y + 14 + 8 * 13
    return p


def page33():
    p = Page(33, scroll="ScrollBox32")
    p.banner("S", "LTC Medicaid Information (continued)")
    s_heading(p, "S10. Comments")
    y = cells(p, 352, [])
    p.bind("S10", LEFT + 6, y + 6, RIGHT - LEFT - 12, 320, events={"keyUp": "memS10KeyUp", "exit": "memS10Exit"})
    p.label(LEFT + 6, y + 332, "0 of 500 characters", name="count", size=10)
    s_heading(p, "S11. Advance Care Planning")
    yn = "\r".join(["Y = 1", "N = 0"])
    questions = [("S11A", ["Does the individual/caregiver report having a", "legally authorized representative?"],
                  {"change": "cmbS11AChange", "exit": "cmbS11AChange"}),
                 ("S11B", ["Does the individual/caregiver report having a", "Directive to Physicians and Family or",
                           "Surrogates?"], {"change": "cmbS11BChange", "exit": "cmbS11BChange"}),
                 ("S11C", ["Does the individual/caregiver report having", "a Medical Power of Attorney?"],
                  {"change": "cmbS11CChange", "exit": "cmbS11BChange"}),
                 ("S11D", ["Does the individual/caregiver report having an",
                           "Out-of-Hospital Do Not Resuscitate Order?"],
                  {"change": "cmbS11DChange", "exit": "cmbS11BChange"})]
    for i in range(0, 4, 2):
        y = cells(p, 50, [390])
        for j, x in enumerate((LEFT, 390)):
            field, text, ev = questions[i + j]
            caption(p, x, y, text)
            p.bind(field, x + 320, y + 12, 44, 21, kind="dbcombo", hint=yn, events=ev)
    s_heading(p, "S12. Legally Authorized Representative")
    y = cells(p, 32, [])
    p.label(LEFT + 6, y + 3, "Required if individual/caregiver has reported having a legally authorized", italic=True)
    p.label(LEFT + 6, y + 16, "representative.", italic=True)
    y = cells(p, 44, [390])
    caption(p, LEFT, y, "LAR First Name")
    p.bind("S12A", LEFT + 6, y + 18, 300, 21)
    caption(p, 390, y, "LAR Last Name")
    p.bind("S12B", 396, y + 18, 300, 21)
    y = cells(p, 44, [])
    caption(p, LEFT, y, "Address")
    p.bind("S12C", LEFT + 6, y + 18, 500, 21)
    y = cells(p, 44, [300, 420, 560])
    caption(p, LEFT, y, "City")
    p.bind("S12D", LEFT + 6, y + 18, 270, 21)
    caption(p, 300, y, "State")
    p.bind("S12E", 306, y + 18, 40, 21)
    caption(p, 420, y, "ZIP Code")
    p.bind("S12F", 426, y + 18, 110, 21, events={"exit": "edtS12FExit"})
    caption(p, 560, y, "Phone")
    p.bind("S12G", 566, y + 18, 150, 21, events={"keyPress": "edtS12GKeyPress", "exit": "edtS12GExit"})
    p.close()
    return p


PAGES = [page30, page31, page32, page33]

"""Pages 19 to 29: sections K to Q and Z."""
from formkit import Page, LEFT, RIGHT, CODE_COL, TEXT_X, ANSWER_COLOUR
from pages_a_e import AUTO, head_row
from pages_g_j import one_column_rows

DAYS = "Record the number of days"


def group_members(members, member_rule, z_rule, z_extra=None, rules=None):
    out = []
    for f, c in members:
        if f.endswith("Z"):
            ev = {"click": z_rule}
            ev.update(z_extra or {})
        else:
            ev = {"click": (rules or {}).get(f, member_rule)}
        out.append((f, c, None, ev))
    return out


def page19():
    p = Page(19)
    p.banner("K", "Swallowing/Nutritional Status")
    members = [("K0100A", "A. Loss of liquids/solids from mouth when eating or drinking"),
               ("K0100B", "B. Holding food in mouth/cheeks or residual food in mouth after meals"),
               ("K0100C", "C. Coughing or choking during meals or when swallowing medications"),
               ("K0100D", "D. Complaints of difficulty or pain with swallowing"), ("K0100Z", "Z. None of the above")]
    p.check_item("K0100", "Swallowing Disorder", ["Signs and symptoms of possible swallowing disorder"],
                 group_members(members, "chkK0100AClick", "chkK0100ZClick"))
    head_row(p, "K0200", "Height and Weight",
             ["While measuring, if the number is X.1 - X.4 round down; X.5 or greater round up"])
    y = p.y
    p.frame(44)
    p.label(LEFT + 8, y + 3, "inches", size=10)
    p.bind("K0200A", LEFT + 30, y + 16, 44, 21)
    p.label(TEXT_X, y + 5, "A. Height", bold=True)
    p.label(TEXT_X + 70, y + 5, "(in inches). Record most recent height measure.")
    y = p.y
    p.frame(58)
    p.label(LEFT + 8, y + 3, "pounds", size=10)
    p.bind("K0200B", LEFT + 30, y + 16, 44, 21, tag=-1)
    p.place({"kind": "edit", "name": "Edit1", "color": ANSWER_COLOUR, "tag": 0, "events": {"exit": "Edit1Exit"}},
            LEFT + 30, y + 16, 44, 21)
    p.label(TEXT_X, y + 5, "B. Weight", bold=True)
    p.label(TEXT_X + 70, y + 5, "(in pounds). Base weight on most recent measure in last 30 days; measure weight"
                                " consistently.")
    p.label(TEXT_X + 70, y + 21, "Enter '-' Dash if unable to assess.")
    j1900 = {"change": "edtJ1700BChange"}
    p.combo_item("K0300", "Weight Loss",
                 ["Loss of 5% or more in the last month or loss of 10% or more in last 6 months"],
                 ["0. No or unknown", "1. Yes, on physician-prescribed weight-loss regimen",
                  "2. Yes, not on physician-prescribed weight-loss regimen"], events=j1900)
    p.combo_item("K0310", "Weight Gain",
                 ["Gain of 5% or more in the last month or gain of 10% or more in last 6 months"],
                 ["0. No or unknown", "1. Yes, on physician-prescribed weight-gain regimen",
                  "2. Yes, not on physician-prescribed weight-gain regimen"], events=j1900)
    members = [("K0510A", "A. Parenteral/IV feeding"),
               ("K0510B", "B. Feeding-tube \u2013 nasogastric or abdominal (PEG)"),
               ("K0510C", "C. Mechanically altered diet \u2013 require change in texture of food or liquids (e.g.,"
                          " pureed food, thickened liquids)"),
               ("K0510D", "D. Therapeutic diet (e.g., low salt, diabetic, low cholesterol)"),
               ("K0510Z", "Z. None of the above")]
    p.check_item("K0510", " Nutritional Approaches",
                 ["Check all of the following nutritional approaches that were performed during the last 7 days"],
                 group_members(members, "chkK0510CClick", "chkK0510ZClick",
                               rules={"K0510A": "chkK0510AClick", "K0510B": "chkK0510BClick"}))
    p.group("gbK0700")
    head_row(p, "K0710", "Percent Intake by Artificial Route -", ["Complete K0710 only if K0510A or K0510B is checked"])
    p.combo_item("A", "Proportion of total calories the individual received through parenteral or tube feeding",
                 ["during entire 7 days"], ["1. 25% or less   2. 26-50%   3. 51% or more"], field="K0700A",
                 name="cmbK0700A")
    p.combo_item("B", "Average fluid intake per day by IV or tube feeding during entire 7 days", [],
                 ["1. 500 cc/day or less   2. 501 cc/day or more"], field="K0700B", name="cmbK0700B",
                 events={"exit": AUTO})
    p.close()
    p.end_group()
    p.tab_sequence = ["chkK0510A", "chkK0510B", "chkK0510C", "chkK0510D", "chkK0510Z", "cmbK0700A", "cmbK0700B",
                      "chkK0100A", "chkK0100B", "chkK0100C", "chkK0100D", "chkK0100Z", "edtK0200A", "Edit1",
                      "cmbK0300", "edtK0200B", "cmbK0310"]
    return p


def page20():
    p = Page(20, show=False, scroll="ScrollBox33")
    p.banner("L", "Oral/Dental Status")
    members = [("L0200A", "A. Broken or loosely fitting full or partial denture (chipped, cracked, uncleanable, or"
                          " loose)"),
               ("L0200B", "B. No natural teeth or tooth fragment(s) (edentulous)"),
               ("L0200C", "C. Abnormal mouth tissue (ulcers, masses, oral lesions, including under denture or"
                          " partial if one is worn)"),
               ("L0200D", "D. Obvious or likely cavity or broken natural teeth"),
               ("L0200E", "E. Inflamed or bleeding gums or loose natural teeth"),
               ("L0200F", "F. Mouth or facial pain, discomfort or difficulty with chewing"),
               ("L0200G", "G. Unable to examine"), ("L0200Z", "Z. None of the above were present")]
    items = group_members(members, "chkL0200AClick", "L0200ZClick", {"exit": AUTO})
    items[-1] = ("L0200Z", items[-1][1], "L0200Z", items[-1][3])
    p.check_item("L0200", "Dental", [], items)
    p.close()
    return p


def page21():
    p = Page(21, scroll="ScrollBox20")
    p.banner("M", "Skin Conditions")
    p.label(TEXT_X, p.y + 4, "Report based on highest stage of existing ulcers/injuries at their worst; do not"
                             " \"reverse\" stage", italic=True)
    p.y += 22
    members = [("M0100A", "A. Individual has a stage 1 or greater pressure ulcer, a scar over bony prominence, or a"
                          " non-removable dressing/device"),
               ("M0100B", "B. Formal assessment instrument/tool (e.g., Braden, Norton, or other)"),
               ("M0100C", "C. Clinical assessment"), ("M0100Z", "Z. None of the above")]
    p.check_item("M0100", "Determination of Pressure Ulcer/Injury Risk", [],
                 group_members(members, "chkM0100AClick", "chkM0100ZClick"))
    p.combo_item("M0150", "Risk of Pressure Ulcers/Injuries",
                 ["Is this individual at risk of developing pressure ulcers/injuries?"], ["0. No   1. Yes"])
    p.combo_item("M0210", "Unhealed Pressure Ulcers/Injuries",
                 ["Does this individual have one or more unhealed pressure ulcers/injuries?"],
                 ["0. No --> skip to M1030, Number of Venous and Arterial Ulcers",
                  "1. Yes --> Continue to M0300, Current Number of Unhealed Pressure Ulcers/Injuries at Each Stage"],
                 events={"change": "edtM0210Change", "exit": "cmbM0210Exit"})
    p.group("gbM0300")
    head_row(p, "M0300", "Current Number of Unhealed Pressure Ulcers/Injuries at Each Stage")
    rows = ["A. Number of Stage 1 pressure injuries",
            "B. Number of Stage 2 pressure ulcers",
            "C. Number of Stage 3 pressure ulcers",
            "D. Number of Stage 4 pressure ulcers",
            "E. Number of unstageable pressure ulcers due to non-removable dressing/device",
            "F. Number of unstageable pressure ulcers due to coverage of wound bed by slough and/or eschar",
            "G. Number of unstageable pressure injuries presenting as deep tissue injury"]
    fields = ["M0300%s" % l for l in "ABCDEFG"]
    one_column_rows(p, rows, fields, last_exit=AUTO, row_min=30)
    for f in fields:
        p.by_name["edt" + f]["typingLimit"] = 1
    p.close()
    p.end_group()
    return p


def page22():
    p = Page(22, width=786, scroll="ScrollBox21")
    p.banner("M", "Skin Conditions (continued)")
    p.edit_item("M1030", "Number of Venous and Arterial Ulcers",
                ["Enter the total number of venous and arterial ulcers present"], w=44, prompt="Enter Number")
    members = [("M1040A", "A. Infection of the foot (e.g., cellulitis, purulent drainage)"),
               ("M1040B", "B. Diabetic foot ulcer(s)"), ("M1040C", "C. Other open lesion(s) on the foot"),
               ("M1040D", "D. Open lesion(s) other than ulcers, rashes, cuts (e.g., cancer lesion)"),
               ("M1040E", "E. Surgical wound(s)"), ("M1040F", "F. Burn(s) (second or third degree)"),
               ("M1040G", "G. Skin tear(s)"),
               ("M1040H", "H. Moisture Associated Skin Damage (MASD) (e.g., incontinence-associated dermatitis [IAD],"
                          " perspiration, drainage)"),
               ("M1040Z", "Z. None of the above were present")]
    p.check_item("M1040", "Other Ulcers, Wounds and Skin Problems", [],
                 group_members(members, "chkM1040AClick", "chkM1040ZClick", {"exit": AUTO}))
    p.close()
    return p


def page23():
    p = Page(23, scroll="ScrollBox22")
    p.banner("M", "Skin Conditions (continued)")
    members = [("M1200A", "A. Pressure reducing device for chair"), ("M1200B", "B. Pressure reducing device for bed"),
               ("M1200C", "C. Turning/repositioning program"),
               ("M1200D", "D. Nutrition or hydration intervention to manage skin problems"),
               ("M1200E", "E. Pressure ulcer/injury care"), ("M1200F", "F. Surgical wound care"),
               ("M1200G", "G. Application of nonsurgical dressings (with or without topical medications) other than"
                          " to feet"),
               ("M1200H", "H. Applications of ointments/medications other than to feet"),
               ("M1200I", "I. Application of dressings to feet (with or without topical medications)"),
               ("M1200Z", "Z. None of the above were provided")]
    p.check_item("M1200", "Skin and Ulcer/Injury Treatments", [],
                 group_members(members, "chkM1200AClick", "chkM1200ZClick"))
    p.close()
    p.banner("N", "Medications")
    p.combo_item("N0300", "Injections",
                 ["Record the number of days that injections of any type were received during the last 7 days.",
                  "If 0 --> Skip to N0410, Medications Received"], [], events={"change": "edtN0300Change"},
                 prompt="Enter Days")
    p.group("gbN0350")
    head_row(p, "N0350", "Insulin")
    one_column_rows(p, ["A. Insulin injections - Record the number of days that insulin injections were received"
                        " during the last 7 days",
                        "B. Orders for insulin - Record the number of days the physician (or authorized assistant or"
                        " practitioner) changed the individual's insulin orders during the last 7 days"],
                    ["N0350A", "N0350B"])
    p.end_group()
    head_row(p, "N0410", "Medications Received",
             ["Indicate the number of DAYS the individual received the following medications by pharmacological"
              " classification,", "not how it is used, during the last 7 days. Enter \"0\" if medication was not"
                                  " received by the individual during the last 7 days."])
    names = ["cmbN0410A", "cmbN0410B", "cmbN0410c", "cmbN0410d", "cmbN0410e", "cmbN0410f", "cmbN0410g", "cmbN0410H"]
    one_column_rows(p, ["A. Antipsychotic", "B. Antianxiety", "C. Antidepressant", "D. Hypnotic",
                        "E. Anticoagulant (e.g., warfarin, heparin, or low-molecular weight heparin)",
                        "F. Antibiotic", "G. Diuretic", "H. Opioid"], ["N0410%s" % l for l in "ABCDEFGH"],
                    names=names, last_exit=AUTO, row_min=22)
    p.close()
    return p


def page24():
    p = Page(24, scroll="ScrollBox23")
    p.banner("O", "Special Treatments, Procedures, and Programs")
    members = [("O0100A", "A. Chemotherapy"), ("O0100B", "B. Radiation"), ("O0100C", "C. Oxygen therapy"),
               ("O0100D", "D. Suctioning"), ("O0100E", "E. Tracheostomy care"),
               ("O0100F", "F. Invasive Mechanical Ventilator"), ("O0100G", "G. Non-Invasive Mechanical Ventilator"),
               ("O0100H", "H. IV medications"), ("O0100I", "I. Transfusions"), ("O0100J", "J. Dialysis"),
               ("O0100K", "K. Hospice care"), ("O0100L", "L. Respite care"),
               ("O0100M", "M. Isolation or quarantine for active infectious disease"),
               ("O0100N99", "N99. Psychiatric care"), ("O0100Z", "Z. None of the above")]
    y = p.y
    items = group_members(members, "chkO0100AClick", "chkO0100ZClick", {"exit": AUTO})
    items[3] = ("O0100D", "D. Suctioning", "DBCheckBox61", items[3][3])
    heads = {"O0100A": "Cancer Treatments", "O0100C": "Respiratory Treatments", "O0100H": "Other",
             "O0100Z": "None of the Above"}
    h = 24 + 30 + len(items) * 20 + len(heads) * 20 + 6
    p.frame(h)
    p.label(LEFT + 6, y + 5, "Check all that apply", size=10, w=CODE_COL - LEFT - 8, h=28, wordWrap=True)
    p.heading(y + 5, "O0100", "Special Treatments, Procedures, and Programs")
    p.lines(TEXT_X, y + 22, ["Check all of the following treatments, procedures, and programs that were performed"
                             " during the last 14 days"])
    yy = y + 44
    for field, caption, name, events in items:
        if field in heads:
            p.label(TEXT_X, yy, heads[field], bold=True)
            yy += 20
        p.bind(field, TEXT_X + 12, yy, 560, 17, name=name, caption=caption, events=events)
        yy += 20
    p.close()
    return p


def therapy_row(p, row, title, skip_text, days_name, days_events, date_events, ongoing_rule, cotreat_group,
                minute_events, b3_exit=None, last_exit=None):
    head_row(p, "", title)
    texts = {1: "1. Individual minutes - record the total number of minutes this therapy was administered to the"
                " individual individually in the last 7 days",
             2: "2. Concurrent minutes - record the total number of minutes this therapy was administered to the"
                " individual concurrently with one other individual in the last 7 days",
             3: "3. Group minutes - record the total number of minutes this therapy was administered to the"
                " individual as part of a group of individuals in the last 7 days"}
    for n in (1, 2, 3):
        y = p.y
        p.frame(36)
        p.lines(TEXT_X, y + 4, [t for t in __import__("textwrap").wrap(texts[n], 100)], pitch=14)
        ev = {"change": "edtO0400%s%dChange" % (row, n)}
        if n == 3 and b3_exit:
            ev["exit"] = b3_exit
        p.bind("O0400%s%d" % (row, n), LEFT + 20, y + 7, 70, 21, events=ev)
    y = p.y
    p.frame(24)
    p.label(TEXT_X, y + 4, "If the sum of individual, concurrent, and group minutes is zero, -->", italic=True)
    p.label(TEXT_X + 400, y + 4, skip_text, italic=True)
    p.group(cotreat_group)
    y = p.y
    p.frame(36)
    p.lines(TEXT_X, y + 4, ["3A. Co-treatment minutes - record the total number of minutes this therapy was"
                            " administered to the individual", "in co-treatment sessions in the last 7 days"], pitch=14)
    p.bind("O0400%s3A" % row, LEFT + 20, y + 7, 70, 21, name="cmbO0400%s3A" % row, kind="rzedit")
    p.end_group()
    p.group("gbO0400%s2" % row)
    y = p.y
    p.frame(36)
    p.lines(TEXT_X, y + 4, ["4. Days - record the number of days this therapy was administered for at least 15"
                            " minutes a day", "in the last 7 days"], pitch=14)
    p.bind("O0400%s4" % row, LEFT + 33, y + 7, 44, 21, name=days_name, events=days_events)
    p.end_group()
    p.group("gbO0400%s" % row)
    y = p.y
    p.frame(40)
    p.lines(TEXT_X, y + 4, ["5. Therapy start date - record the date the most recent therapy regimen (since the"
                            " most recent entry)", "started"], pitch=14)
    p.display("txtO0400%s5" % row, "O0400%s5" % row, LEFT + 4, y + 10, 94, 21, tag=10)
    p.bind("O0400%s5" % row, LEFT + 4, y + 10, 94, 21, name="edtO0400%s5" % row, events=dict(date_events))
    y = p.y
    p.frame(46)
    p.lines(TEXT_X, y + 4, ["6. Therapy end date - record the date the most recent therapy regimen (since the most"
                            " recent entry) ended -", "enter dashes if therapy", "is ongoing"], pitch=12, size=10)
    p.display("txtO0400%s6" % row, "O0400%s6" % row, LEFT + 4, y + 10, 94, 21, tag=10)
    p.bind("O0400%s6" % row, LEFT + 4, y + 10, 94, 21, name="edtO0400%s6" % row, events=dict(date_events))
    ev = {"click": ongoing_rule}
    if last_exit:
        ev["exit"] = last_exit
    p.bind("O0400%s6chk" % row, TEXT_X + 560, y + 20, 90, 17, caption="Ongoing", events=ev)
    p.end_group()


def page25():
    p = Page(25, scroll="ScrollBox24")
    p.banner("O", "Special Treatments, Procedures, and Programs (continued)")
    head_row(p, "O0400", "Therapies")
    therapy_row(p, "A", "A. Speech-Language Pathology and Audiology Services.", "skip to O0400B, Occupational Therapy",
                "cmbo0400a4", {"change": "edtO0400AChange", "enter": "cmbo0400a4Enter", "exit": "cmbo0400a4Exit"},
                {"enter": "cmbo0400a4Enter", "exit": "cmbo0400a4Exit"}, "chkO0400A6chkClick", "RzGroupBox3", None)
    therapy_row(p, "B", "B. Occupational Therapy.", "skip to O0400C,Physical Therapy",
                "cmbO0400B4", {"change": "edtO0400BChange", "enter": "cmbo0400a4Enter", "exit": "cmbO0400B4Exit"},
                {"enter": "cmbo0400a4Enter", "exit": "cmbO0400B4Exit"}, "chkO0400B6chkClick", "RzGroupBox2", None,
                b3_exit="edtO0400B3Exit", last_exit=AUTO)
    p.close()
    return p


def page26():
    p = Page(26, sheet="page26", caption="page26", scroll="ScrollBox25")
    p.banner("O", "Special Treatments, Procedures, and Programs (continued)")
    head_row(p, "O0400", "Therapies (continued)")
    therapy_row(p, "C", "C. Physical Therapy.", "skip to O0400D, Respiratory Therapy",
                "cmbO0400C4", {"change": "edtO0400CChange", "enter": "cmbo0400a4Enter", "exit": "cmbO0400C4Exit"},
                {"enter": "cmbo0400a4Enter", "exit": "cmbO0400C4Exit"}, "chkO0400C6chkClick", "RzGroupBox1", None)
    for row, title, skip in (("D", "D. Respiratory Therapy", "If zero,  --> skip to O0400E, Psychological Therapy"),
                             ("E", "E. Psychological Therapy", "If zero,  --> skip to O0400F, Recreational Therapy"),
                             ("F", "F. Recreational Therapy",
                              "If zero,  --> skip to O0420, Distinct Calendar Days of Therapy.")):
        head_row(p, "", title)
        p.group("gbO0400%s" % row)
        y = p.y
        p.frame(40)
        p.lines(TEXT_X, y + 4, ["1. Total minutes - record the total number of minutes this therapy was administered"
                                " to the individual", "in the last 7 days"], pitch=14)
        p.label(TEXT_X + 140, y + 18, skip, italic=True)
        ev = {"change": "edtO0400%s1Change" % row}
        if row == "F":
            ev["exit"] = "edtO0400F1Exit"
        p.bind("O0400%s1" % row, LEFT + 20, y + 9, 70, 21, events=ev)
        p.end_group()
        p.group("gbO0400%s2" % row)
        y = p.y
        p.frame(36)
        p.lines(TEXT_X, y + 4, ["2. Days - record the number of days this therapy was administered for at least 15"
                                " minutes a day", "in the last 7 days"], pitch=14)
        p.bind("O0400%s2" % row, LEFT + 33, y + 7, 44, 21, events={"exit": AUTO} if row == "F" else None)
        p.end_group()
    p.close()
    return p


def page27():
    p = Page(27, scroll="ScrollBox26")
    p.banner("O", "Special Treatments, Procedures, and Programs (continued)")
    p.combo_item("O0420", "Distinct Calendar Days of Therapy",
                 ["Record the number of calendar days that the individual received Speech-Language Pathology and"
                  " Audiology", "Services, Occupational Therapy, or Physical Therapy for at least 15 minutes in the"
                                " past 7 days."], [], prompt="Enter Days")
    head_row(p, "O0500", "Restorative Nursing Programs",
             ["Record the number of days each of the following restorative programs was performed (for at least 15"
              " minutes a day)", "in the last 7 calendar days (enter 0 if none or less than 15 minutes daily)"])
    one_column_rows(p, ["A. Range of motion (passive)", "B. Range of motion (active)",
                        "C. Splint or brace assistance", "Training and Skill Practice In:  D. Bed mobility",
                        "E. Transfer", "F. Walking", "G. Dressing and/or grooming", "H. Eating and/or swallowing",
                        "I. Amputation/prostheses care", "J. Communication"], ["O0500%s" % l for l in "ABCDEFGHIJ"])
    p.combo_item("O0600", "Physician Examinations",
                 ["Over the last 14 days, on how many days did the physician (or authorized assistant or"
                  " practitioner)", "examine the individual?"], [], prompt="Enter Days")
    p.combo_item("O0700", "Physician Orders",
                 ["Over the last 14 days, on how many days did the physician (or authorized assistant or"
                  " practitioner)", "change the individual's orders?"], [], prompt="Enter Days",
                 events={"exit": AUTO})
    p.close()
    return p


def page28():
    p = Page(28, scroll="ScrollBox27")
    p.banner("P", "Restraints and Alarms")
    codes = ["0. Not used", "1. Used less than daily", "2. Used daily"]
    head_row(p, "P0100", "Physical Restraints",
             ["Physical restraints are any manual method or physical or mechanical device, material or equipment"
              " attached or", "adjacent to the individual's body that the individual cannot remove easily which"
                              " restricts freedom of movement", "or normal access to one's body"] + codes)
    head_row(p, "", "Used in Bed")
    one_column_rows(p, ["A. Bed rail", "B. Trunk restraint", "C. Limb restraint", "D. Other"],
                    ["P0100A", "P0100B", "P0100C", "P0100D"])
    head_row(p, "", "Used in Chair or Out of Bed")
    one_column_rows(p, ["E. Trunk restraint", "F. Limb restraint", "G. Chair prevents rising", "H. Other"],
                    ["P0100E", "P0100F", "P0100G", "P0100H"])
    head_row(p, "P0200", "Alarms",
             ["An alarm is any physical or electronic device that monitors individual movement and alerts the staff"
              " when", "movement is detected"] + codes)
    one_column_rows(p, ["A. Bed Alarm", "B. Chair Alarm", "C. Floor mat alarm", "D. Motion Sensor alarm",
                        "E. Wander/elopement alarm", "F. Other alarm"], ["P0200%s" % l for l in "ABCDEF"],
                    last_exit=AUTO)
    p.close()
    return p


def page29():
    p = Page(29, scroll="ScrollBox28")
    p.banner("Q", "Participation in Assessment and Goal Setting")
    head_row(p, "Q0100", "Participation in Assessment")
    p.combo_item("A", "Individual participated in assessment", [], ["0. No   1. Yes"], field="Q0100A", min_h=40)
    p.combo_item("B", "Family or significant other participated in assessment", [],
                 ["0. No   1. Yes   9. No family or significant other available"], field="Q0100B", min_h=40)
    p.combo_item("C", "Guardian or legally authorized representative participated in assessment", [],
                 ["0. No   1. Yes   9. No guardian or legally authorized representative available"], field="Q0100C",
                 min_h=40, events={"exit": "cmbQ0100CExit"})
    p.group("gbQ0300")
    head_row(p, "Q0300", "Individual\u2019s Overall Expectation", ["Complete only if A0310A = 01"])
    p.combo_item("A", "Select one for individual\u2019s overall goal established during assessment process", [],
                 ["1. Expects to remain in the community   2. Expects to move to a nursing facility",
                  "3. Expects to move to another setting   9. Unknown or uncertain"], field="Q0300A")
    p.combo_item("B", "Indicate information source for Q0300A", [],
                 ["1. Individual   2. If not individual, then family or significant other",
                  "3. If not individual, family, or significant other, then guardian or legally authorized"
                  " representative", "9. Unknown or uncertain"], field="Q0300B", events={"exit": AUTO})
    p.close()
    p.end_group()
    p.banner("Z", "Assessment Administration")
    y = p.y
    p.frame(60)
    p.heading(y + 5, "Z0500", "Signature of RN Completing Assessment")
    p.label(TEXT_X, y + 30, "B. Date Assessment Completed:")
    p.label(LEFT + 8, y + 5, "Enter Date", size=10)
    p.display("txtZ0500B", "Z0500B", TEXT_X + 220, y + 28, 140, 21, tag=10)
    p.place({"kind": "panel", "name": "pnlZ0500B", "tag": -1, "bevel": False}, TEXT_X + 220, y + 28, 140, 21)
    p.origin.append(("pnlZ0500B", TEXT_X + 220, y + 28))
    p.bind("Z0500B", TEXT_X + 220, y + 28, 140, 21, name="dateZ0500B", events={"exit": AUTO})
    p.origin.pop()
    p.close()
    p.tab_sequence = ["dateZ0500B", "cmbQ0300A", "cmbQ0300B", "cmbQ0100A", "cmbQ0100B", "cmbQ0100C"]
    return p


PAGES = [page19, page20, page21, page22, page23, page24, page25, page26, page27, page28, page29]

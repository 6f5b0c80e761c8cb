"""Pages 1 to 9: sections A to E."""
import textwrap

from formkit import Page, LEFT, RIGHT, CODE_COL, TEXT_X, ANSWER_COLOUR, text_width, fit

AUTO = "chkA1000FExit"  # leaving the page's last item with Tab turns the page


def wrap(text, width=100):
    return textwrap.wrap(text, width)


def page1():
    p = Page(1, show=True)
    p.sheet["events"].update({"enter": "Page1Enter", "exit": "Page1Exit"})
    p.banner("A", "Identification Information")
    p.combo_item("A0310", "Type of Assessment", ["A. Type of assessment:"],
                 ["01. Initial assessment", "03. Annual reassessment", "04. Significant change in status assessment"],
                 field="A0310A", events={"change": "cmbA0310AChange", "exit": "cmbA0310AExit"})
    y = p.y
    p.frame(96)
    p.heading(y + 5, "A0500", "Legal Name of Individual")
    p.label(TEXT_X, y + 24, "A. First name:")
    p.bind("A0500A", TEXT_X + 90, y + 22, 220, 21, name="DBEdit5", kind="dbedit", events={"exit": "DBEdit5Exit"})
    p.label(TEXT_X + 340, y + 24, "B. Middle initial:")
    p.bind("A0500B", TEXT_X + 450, y + 22, 24, 21)
    p.label(TEXT_X, y + 56, "C. Last name:")
    p.bind("A0500C", TEXT_X + 90, y + 54, 220, 21, name="DBEdit6", kind="dbedit", events={"exit": "DBEdit5Exit"})
    p.label(TEXT_X + 340, y + 56, "D. Suffix:")
    p.bind("A0500D", TEXT_X + 450, y + 54, 44, 21)
    y = p.y
    p.frame(96)
    p.heading(y + 5, "A0600", "Social Security and Medicare Numbers")
    p.label(TEXT_X, y + 24, "A. Social Security Number:")
    p.display("txtSocial", "A0600A", TEXT_X + 220, y + 22, 200, 21, tag=11)
    p.bind("A0600A", TEXT_X + 220, y + 22, 200, 21, name="JvDBMaskEdit1", mask="999999999; ", color="#FFFF00",
           events={"keyPress": "JvDBMaskEdit1KeyPress", "exit": "JvDBMaskEdit1Exit"})
    p.label(TEXT_X, y + 56, "B. Medicare number (or comparable railroad insurance number):")
    p.display("txtMedicareNum", "A0600B", TEXT_X + 380, y + 54, 250, 21, tag=9)
    p.bind("A0600B", TEXT_X + 380, y + 54, 250, 21, name="JvDBMaskEdit2", charCase="upper",
           events={"change": "JvDBMaskEdit2Change"})
    y = p.y
    p.frame(64)
    p.heading(y + 5, "A0700", "Medicaid Number")
    p.label(TEXT_X, y + 22, 'Enter "+" if pending, "N" if not a Medicaid recipient')
    p.display("txtMedicaidNum", "A0700", TEXT_X + 380, y + 20, 220, 21, tag=9)
    p.bind("A0700", TEXT_X + 380, y + 20, 220, 21, name="JvDBMaskEdit3",
           events={"keyPress": "JvDBMaskEdit3KeyPress", "exit": "JvDBMaskEdit3Exit"})
    p.combo_item("A0800", "Gender", [], ["1. Male", "2. Female"])
    y = p.y
    p.frame(56)
    p.label(LEFT + 8, y + 5, "Enter Date", size=10)
    p.heading(y + 5, "A0900", "Birth Date")
    p.label(TEXT_X, y + 24, "Month / Day / Year")
    p.display("txtDOB", "A0900", TEXT_X + 220, y + 22, 140, 21, tag=10)
    p.bind("A0900", TEXT_X + 220, y + 22, 140, 21, name="JvDBDatePickerEdit1", color=ANSWER_COLOUR,
           events={"enter": "JvDBDatePickerEdit1Enter", "exit": "JvDBDatePickerEdit1Exit",
                   "buttonClick": "JvDBDatePickerEdit1ButtonClick"})
    p.check_item("A1000", "Race/Ethnicity", [], [
        ("A1000A", "A. American Indian or Alaska Native"), ("A1000B", "B. Asian"),
        ("A1000C", "C. Black or African American"), ("A1000D", "D. Hispanic or Latino"),
        ("A1000E", "E. Native Hawaiian or Other Pacific Islander"),
        ("A1000F", "F. White", None, {"exit": AUTO})])
    p.close()
    y = p.y + 10
    p.label(LEFT, y, "STATUS:", name="Label166", visible=False, bold=True)
    p.label(LEFT + 64, y, "", name="Label2028", visible=False, w=120, bold=True)
    p.y = y + 20
    return p


def page2():
    p = Page(2)
    p.sheet["events"]["exit"] = "Page2Exit"
    p.by_name[p.panel]["events"] = {"enter": "PanelPage2Enter"}
    p.banner("A", "Identification Information (continued)")
    y = p.y
    p.frame(112)
    p.label(LEFT + 8, y + 5, "Enter Code", size=10)
    p.heading(y + 5, "A1100", "Language")
    p.lines(TEXT_X, y + 22, ["A. Does the individual need or want an interpreter to communicate with a doctor or"
                             " health care staff?"])
    p.lines(TEXT_X + 12, y + 37, ["0. No", "1. Yes --> Specify in A1100B, Preferred language",
                                  "9. Unable to determine"])
    p.bind("A1100A", LEFT + 28, y + 24, 44, 21, events={"change": "cmbA1100AChange"})
    p.label(TEXT_X, y + 88, "B.     Preferred Language:", name="Label41")
    p.bind("A1100B", TEXT_X + 170, y + 86, 200, 21)
    y = p.y
    p.frame(50)
    p.heading(y + 5, "A1300", "Optional Individual Items")
    p.label(TEXT_X, y + 26, "B. Room number:")
    p.bind("A1300B", TEXT_X + 170, y + 24, 120, 21)
    p.group("gbA1550")
    members = [("A1550A", "A. Down syndrome"), ("A1550B", "B. Autism"), ("A1550C", "C. Epilepsy"),
               ("A1550D", "D. Other organic condition related to IDD"),
               ("A1550E", "E. IDD with no organic condition"), ("A1550Z", "Z. None of the above")]
    y = p.y
    p.frame(24 + 15 * 3 + 6 * 20 + 3 * 18 + 6)
    p.label(LEFT + 6, y + 5, "Check all that apply", size=10, w=CODE_COL - LEFT - 8, h=28, wordWrap=True)
    p.heading(y + 5, "A1550", "Conditions Related to Intellectual Disability/Developmental Disability (ID/DD) Status")
    p.lines(TEXT_X, y + 22, ["If the individual is 22 years of age or older, complete only if A0310A = 01",
                             "If the individual is 21 years of age or younger, complete always"], italic=True)
    yy = y + 56
    for title, group in (("ID/DD With Organic Condition", members[0:4]),
                         ("ID/DD Without Organic Condition", members[4:5]), ("No ID/DD", members[5:6])):
        p.label(TEXT_X, yy, title, bold=True)
        yy += 18
        for field, caption in group:
            click = "chkA1550ZClick" if field == "A1550Z" else "chkA1550AClick"
            p.bind(field, TEXT_X + 12, yy, 500, 17, caption=caption, events={"click": click})
            yy += 20
    p.end_group()
    y = p.y
    p.frame(56)
    p.label(LEFT + 8, y + 5, "Enter Date", size=10)
    p.heading(y + 5, "A2300", "Assessment Reference Date")
    p.label(TEXT_X, y + 24, "Observation end date:    Month / Day / Year")
    p.display("txtA2300", "A2300", TEXT_X + 300, y + 22, 140, 21, tag=10)
    p.bind("A2300", TEXT_X + 300, y + 22, 140, 21, name="edtA2300", events={"exit": AUTO})
    p.close()
    return p


def b_item(p, code, title, question, legend, events=None, field=None, name=None):
    return p.combo_item(code, title, question, legend, field=field, name=name, events=events)


def page3():
    p = Page(3)
    p.banner("B", "Hearing, Speech, and Vision")
    b_item(p, "B0100", "Comatose", ["Persistent vegetative state/no discernible consciousness"],
           ["0. No --> Continue to B0200, Hearing",
            "1. Yes --> Skip to G0110, Activities of Daily Living (ADL) Assistance"],
           events={"change": "edtB0100Change", "exit": "cmbB0100Exit"})
    p.group("gbB0100_p3")
    b_item(p, "B0200", "Hearing", ["Ability to hear (with hearing aid or hearing appliances if normally used)"],
           ["0. Adequate - no difficulty in normal conversation, social interaction, listening to TV",
            "1. Minimal difficulty - difficulty in some environments (e.g., when person speaks softly or setting is noisy)",
            "2. Moderate difficulty - speaker has to increase volume and speak distinctly",
            "3. Highly impaired - absence of useful hearing"])
    b_item(p, "B0300", "Hearing Aid", ["Hearing aid or other hearing appliance used in completing B0200, Hearing"],
           ["0. No", "1. Yes"])
    b_item(p, "B0600", "Speech Clarity", ["Select best description of speech pattern"],
           ["0. Clear speech - distinct intelligible words", "1. Unclear speech - slurred or mumbled words",
            "2. No speech - absence of spoken words"])
    b_item(p, "B0700", "Makes Self Understood", ["Ability to express ideas and wants, consider both verbal and"
                                                 " non-verbal expression"],
           ["0. Understood",
            "1. Usually understood - difficulty communicating some words or finishing thoughts but is able if prompted",
            "2. Sometimes understood - ability is limited to making concrete requests",
            "3. Rarely/never understood", "-. Not assessed"])
    members = [("B0799A", "A. Speech"), ("B0799B", "B. Writing messages"), ("B0799C", "C. Sign language"),
               ("B0799D", "D. Signs, gestures, or sounds"), ("B0799E", "E. Communication board or device"),
               ("B0799F", "F. Facial expressions or body language"), ("B0799G", "G. Other"),
               ("B0799Z", "Z. None of the above")]
    p.check_item("B0799", "Modes of Expression", ["Check all used by the individual to make needs known"],
                 [(f, c, None, {"click": "chkB0799ZClick" if f == "B0799Z" else "chkB0799AClick"})
                  for f, c in members], columns=2)
    b_item(p, "B0800", "Ability To Understand Others",
           ["Understanding verbal content, however able (with hearing aid or device if used)"],
           ["0. Understands - clear comprehension",
            "1. Usually understands - misses some part/intent of message but comprehends most conversation",
            "2. Sometimes understands - responds adequately to simple, direct communication only",
            "3. Rarely/never understands", "-. Not assessed"])
    b_item(p, "B1000", "Vision", ["Ability to see in adequate light (with glasses or other visual appliances)"],
           ["0. Adequate - sees fine detail, such as regular print in newspapers/books",
            "1. Impaired - sees large print, but not regular print in newspapers/books",
            "2. Moderately impaired - limited vision; not able to see newspaper headlines but can identify objects",
            "3. Highly impaired - object identification in question, but eyes appear to follow objects",
            "4. Severely impaired - no vision or sees only light, colors or shapes; eyes do not appear to follow objects"])
    b_item(p, "B1200", "Corrective Lenses", ["Corrective lenses (contacts, glasses, or magnifying glass) used in"
                                             " completing B1000, Vision"], ["0. No", "1. Yes"],
           events={"exit": AUTO})
    p.close()
    p.end_group()
    return p


def sub_item(p, field, letter, title, question=(), legend=(), events=None, name=None, w=44):
    """A lettered part of an item, drawn as its own row under the item's heading row."""
    return p.combo_item(letter, title, question, legend, field=field, events=events, name=name, w=w, min_h=40)


def head_row(p, code, title, lines=(), note=None):
    y = p.y
    lines = fit(lines, TEXT_X)
    h = 22 + 14 * len(lines) + 4
    p.frame(h)
    p.heading(y + 4, code, title, note)
    p.lines(TEXT_X, y + 20, list(lines), pitch=14)


BIMS = {"change": "edtC0200_C0400CChange"}


def page4():
    p = Page(4, caption=" Page 4")
    p.banner("C", "Cognitive Patterns")
    p.group("gbB0100_p4")
    p.combo_item("C0100", "Should Brief Interview for Mental Status (C0200-C0500) be Conducted?",
                 ["Attempt to conduct interview with all individuals"],
                 ["0. No (individual is rarely/never understood) --> Skip to and complete C0700-C1000,"
                  " Staff Assessment for Mental Status",
                  "1. Yes --> Continue to C0200, Repetition of Three Words"],
                 events={"change": "edtC0100Change", "exit": "cmbC0100Exit"})
    p.group("gbC0100", x=4)
    p.subbanner("Brief Interview for Mental Status (BIMS)")
    p.combo_item("C0200", "Repetition of Three Words",
                 ['Ask individual: "I am going to say three words for you to remember. Please repeat the words after',
                  'I have said all three. The words are: sock, blue, and bed. Now tell me the three words."',
                  "Number of words repeated after first attempt"],
                 ["0. None   1. One   2. Two   3. Three   -. Not assessed"], events=BIMS)
    head_row(p, "C0300", "Temporal Orientation (orientation to year, month, and day)",
             ['Ask individual: "Please tell me what year it is right now."'])
    sub_item(p, "C0300A", "A", "Able to report correct year", [],
             ["0. Missed by > 5 years or no answer   1. Missed by 2-5 years", "2. Missed by 1 year   3. Correct",
              "-. Not assessed"], events=BIMS)
    sub_item(p, "C0300B", "B", 'Able to report correct month  (Ask: "What month are we in right now?")', [],
             ["0. Missed by > 1 month or no answer   1. Missed by 6 days to 1 month",
              "2. Accurate within 5 days   -. Not assessed"], events=BIMS)
    sub_item(p, "C0300C", "C", 'Able to report correct day of the week  (Ask: "What day of the week is today?")', [],
             ["0. Incorrect or no answer   1. Correct   -. Not assessed"], events=BIMS)
    head_row(p, "C0400", "Recall",
             ['Ask individual: "Let\'s go back to an earlier question. What were those three words that I asked you'
              ' to repeat?"',
              "If unable to remember a word, give cue (something to wear; a color; a piece of furniture) for that word."])
    for field, letter, word in (("C0400A", "A", 'Able to recall "sock"'), ("C0400B", "B", 'Able to recall "blue"'),
                                ("C0400C", "C", 'Able to recall "bed"')):
        sub_item(p, field, letter, word, [],
                 ["0. No - could not recall   1. Yes, after cueing   2. Yes, no cue required   -. Not assessed"],
                 events=BIMS)
    p.combo_item("C0500", "BIMS Summary Score",
                 ["Add scores for questions C0200-C0400 and fill in total score (00-15)",
                  "Enter 99 if the individual was unable to complete the interview"], [],
                 events={"change": "cmbC0500Change", "exit": AUTO}, prompt="Enter Score")
    p.close()
    p.end_group()
    p.end_group()
    return p


def page5():
    p = Page(5)
    p.banner("C", "Cognitive Patterns (continued)")
    p.group("gbB0100_p5")
    p.group("gbC0100_2", x=4)
    p.combo_item("C0600", "Should the Staff Assessment for Mental Status (C0700 - C1000) be Conducted?", [],
                 ["0. No (individual was able to complete Brief Interview for Mental Status) --> Skip to C1310,"
                  " Signs and Symptoms of Delirium",
                  "1. Yes (individual was unable to complete Brief Interview for Mental Status) --> Continue to C0700,",
                  "    Short-term Memory OK"], events={"change": "edtC0600Change"})
    p.end_group()
    p.group("gbC0600", x=4)
    p.subbanner("Staff Assessment for Mental Status",
                "Do not conduct if Brief Interview for Mental Status (C0200-C0500) was completed")
    p.combo_item("C0700", "Short-term Memory OK", ["Seems or appears to recall after 5 minutes"],
                 ["0. Memory OK   1. Memory problem   -. Not assessed"])
    p.combo_item("C0800", "Long-term Memory OK", ["Seems or appears to recall long past"],
                 ["0. Memory OK   1. Memory problem   -. Not assessed"])
    members = [("C0900A", "A. Current season"), ("C0900B", "B. Location of own room"),
               ("C0900C", "C. Staff names and faces"), ("C0900D", "D. That he or she is at home or in a facility"),
               ("C0900Z", "Z. None of the above were recalled")]
    p.check_item("C0900", "Memory/Recall Ability", ["Check all that the individual was normally able to recall"],
                 [(f, c, None, {"click": "chkC0900ZClick" if f == "C0900Z" else "chkC0900AClick"})
                  for f, c in members], columns=2)
    p.combo_item("C1000", "Cognitive Skills for Daily Decision Making", ["Made decisions regarding tasks of daily life"],
                 ["0. Independent - decisions consistent/reasonable",
                  "1. Modified independence - some difficulty in new situations only",
                  "2. Moderately impaired - decisions poor; cues/supervision required",
                  "3. Severely impaired - never/rarely made decisions"])
    p.end_group()
    p.subbanner("Delirium")
    head_row(p, "C1310", "Signs and Symptoms of Delirium (from CAM)",
             ["Code after completing Brief Interview for Mental Status or Staff Assessment, and reviewing medical"
              " record"])
    sub_item(p, "C1300A", "A", "Acute Onset Mental Status Change",
             ["Is there evidence of an acute change in mental status from the individual's baseline?"],
             ["0. No   1. Yes"])
    head_row(p, "", "", ["Coding for B, C and D:",
                         "0. Behavior not present   1. Behavior continuously present, does not fluctuate",
                         "2. Behavior present, fluctuates (comes and goes, changes in severity)"])
    sub_item(p, "C1300B", "B", "Inattention",
             ["Did the individual have difficulty focusing attention, for example, being easily distractible or",
              "having difficulty keeping track of what was being said?   (-. Not assessed)"])
    sub_item(p, "C1300C", "C", "Disorganized thinking",
             ["Was the individual's thinking disorganized or incoherent (rambling or irrelevant conversation,",
              "unclear or illogical flow of ideas, or unpredictable switching from subject to subject)?"])
    sub_item(p, "C1300D", "D", "Altered level of consciousness",
             ["Did the individual have altered level of consciousness, as indicated by any of the following",
              "criteria? vigilant, lethargic, stuporous, comatose"], events={"exit": AUTO})
    p.close()
    p.end_group()
    return p


def mood_table(p, rows, presence, frequency, presence_names, frequency_names, presence_events, frequency_events,
               last_exit):
    cols = [606, 696]
    y = p.y
    p.hline(LEFT, y, RIGHT - LEFT)
    for x in (LEFT, 580, 670, RIGHT):
        p.vline(x, y, 34)
    p.label(592, y + 4, "1. Symptom", bold=True, size=10)
    p.label(592, y + 17, "Presence", bold=True, size=10)
    p.label(680, y + 4, "2. Symptom", bold=True, size=10)
    p.label(680, y + 17, "Frequency", bold=True, size=10)
    p.y = y + 34
    for i, text in enumerate(rows):
        y = p.y
        lines = wrap(text, 92)
        h = max(26, 8 + 14 * len(lines))
        p.hline(LEFT, y, RIGHT - LEFT)
        p.lines(LEFT + 8, y + 5, lines, pitch=14)
        for x in (LEFT, 580, 670, RIGHT):
            p.vline(x, y, h)
        p.bind(presence[i], cols[0], y + (h - 21) // 2, 44, 21, name=presence_names[i],
               events=dict(presence_events[i]))
        ev = dict(frequency_events)
        if i == len(rows) - 1 and last_exit:
            ev["exit"] = last_exit
        p.bind(frequency[i], cols[1], y + (h - 21) // 2, 44, 21, name=frequency_names[i], events=ev)
        p.y = y + h


def page6():
    p = Page(6)
    p.banner("D", "Mood")
    p.group("gbB0100_p6")
    p.combo_item("D0100", "Should Individual Mood Interview be Conducted?",
                 ["Attempt to conduct interview with all individuals"],
                 ["0. No (individual is rarely/never understood) --> Skip to and complete D0500-D0600, Staff"
                  " Assessment", "    of Individual Mood (PHQ-9-OV)",
                  "1. Yes --> Continue to D0200, Individual Mood Interview (PHQ-9)"],
                 events={"change": "edtD0100Change", "exit": "cmbD0100Exit"})
    p.group("gbD0100", x=4)
    y = p.y
    p.frame(160, divider=False)
    p.heading(y + 4, "D0200", "Individual Mood Interview (PHQ-9)")
    p.lines(TEXT_X - 100, y + 22, [
        'Say to individual: "Over the last 2 weeks, have you been bothered by any of the following problems?"',
        "If symptom is present, enter 1 (yes) in column 1, Symptom Presence.",
        'If yes in column 1, then ask the individual: "About how often have you been bothered by this?"',
        "Read and show the individual a card with the symptom frequency choices. Indicate response in column 2."],
        pitch=14)
    p.lines(TEXT_X - 90, y + 84, ["1. Symptom Presence", "0. No (enter 0 in column 2)",
                                  "1. Yes (enter 0-3 in column 2)", "9. No response (leave column 2 blank)"],
            pitch=14)
    p.lines(TEXT_X + 230, y + 84, ["2. Symptom Frequency", "0. Never or 1 day", "1. 2-6 days (several days)",
                                   "2. 7-11 days (half or more of the days)", "3. 12-14 days (nearly every day)"],
            pitch=14)
    p.group("gbD0350", x=8, y=y + 4, w=60)
    p.end_group(bottom=y + 14)
    letters = "ABCDEFGHI"
    rows = ["A. Little interest or pleasure in doing things", "B. Feeling down, depressed, or hopeless",
            "C. Trouble falling or staying asleep, or sleeping too much", "D. Feeling tired or having little energy",
            "E. Poor appetite or overeating",
            "F. Feeling bad about yourself - or that you are a failure or have let yourself or your family down",
            "G. Trouble concentrating on things, such as reading the newspaper or watching television",
            "H. Moving or speaking so slowly that other people could have noticed. Or the opposite - being so"
            " fidgety or restless that you have been moving around a lot more than usual",
            "I. Thoughts that you would be better off dead, or of hurting yourself in some way"]
    presence = ["D0200%s1" % l for l in letters]
    frequency = ["D0200%s2" % l for l in letters]
    pnames = ["cmb" + f for f in presence]
    pnames[3] = "cmbD0200d1"
    fnames = ["cmb" + f for f in frequency]
    fnames[4] = "cmbD0200e2"
    fnames[8] = "cmbD0200i2"
    mood_table(p, rows, presence, frequency, pnames, fnames, [{"change": "cmbD0200A1Change"}] * 9,
               {"change": "edtD0200A2_D0200I2Change"}, "cmbD0200i2Exit")
    y = p.y
    p.frame(64)
    p.label(LEFT + 8, y + 5, "Enter Score", size=10)
    p.heading(y + 5, "D0300", "Total Severity Score")
    p.lines(TEXT_X, y + 22, ["Add scores for all frequency responses in Column 2, Symptom Frequency. Total score"
                             " must be between 00 and 27.",
                             "Enter 99 if unable to complete interview (i.e., Symptom Frequency is blank for 3 or"
                             " more items)."], pitch=14)
    p.bind("D0300", LEFT + 28, y + 26, 44, 21, readOnly=True, tabStop=False, typingLimit=1,
           events={"exit": "edtD0300Exit"})
    p.close()
    p.end_group()
    p.end_group()
    return p


def page7():
    p = Page(7)
    p.banner("D", "Mood (continued)")
    p.group("gbB0100_p7")
    p.group("gbD0500", x=4)
    y = p.y
    p.frame(150, divider=False)
    p.heading(y + 4, "D0500", "Staff Assessment of Individual Mood (PHQ-9-OV)")
    p.lines(TEXT_X - 100, y + 22, [
        "Do not conduct if Individual Mood Interview (D0200-D0300) was completed",
        "Over the last 2 weeks, did the individual have any of the following problems or behaviors?",
        "If symptom is present, enter 1 (yes) in column 1, Symptom Presence.",
        "Then move to column 2, Symptom Frequency, and indicate symptom frequency."], pitch=14)
    p.lines(TEXT_X - 90, y + 84, ["1. Symptom Presence", "0. No (enter 0 in column 2)",
                                  "1. Yes (enter 0-3 in column 2)"], pitch=14)
    p.lines(TEXT_X + 230, y + 84, ["2. Symptom Frequency", "0. Never or 1 day", "1. 2-6 days (several days)",
                                   "2. 7-11 days (half or more of the days)", "3. 12-14 days (nearly every day)"],
            pitch=14)
    letters = "ABCDEFGHIJ"
    rows = ["A. Little interest or pleasure in doing things", "B. Feeling or appearing down, depressed, or hopeless",
            "C. Trouble falling or staying asleep, or sleeping too much", "D. Feeling tired or having little energy",
            "E. Poor appetite or overeating",
            "F. Indicating that s/he feels bad about self, is a failure, or has let self or others down",
            "G. Trouble concentrating on things, such as reading the newspaper or watching television",
            "H. Moving or speaking so slowly that other people have noticed. Or the opposite - being so fidgety or"
            " restless that s/he has been moving around a lot more than usual",
            "I. States that life isn't worth living, wishes for death, or attempts to harm self",
            "J. Being short-tempered, easily annoyed"]
    presence = ["D0500%s1" % l for l in letters]
    frequency = ["D0500%s2" % l for l in letters]
    pnames = ["cmb" + f for f in presence]
    fnames = ["cmbD0500A2", "cmbD0500B2", "cmbD0500c2"] + ["cmbd0500%s2" % l.lower() for l in letters[3:]]
    pev = [{"change": "cmbD0500A1Change"}] * 10
    pev[8] = {"change": "edtD0500I1Change"}
    mood_table(p, rows, presence, frequency, pnames, fnames, pev, {"change": "edtD0500A2_D0500J2Change"},
               "cmbd0500j2Exit")
    y = p.y
    p.frame(50)
    p.label(LEFT + 8, y + 5, "Enter Score", size=10)
    p.heading(y + 5, "D0600", "Total Severity Score")
    p.lines(TEXT_X, y + 22, ["Add scores for all frequency responses in Column 2, Symptom Frequency. Total score"
                             " must be between 00 and 30."], pitch=14)
    p.bind("D0600", LEFT + 28, y + 24, 44, 21, readOnly=True, tabStop=False, typingLimit=1)
    p.close()
    p.end_group()
    p.end_group()
    return p


E0200_CODES = ["0. Behavior not exhibited", "1. Behavior of this type occurred 1 to 3 days",
               "2. Behavior of this type occurred 4 to 6 days, but less than daily",
               "3. Behavior of this type occurred daily"]


def page8():
    p = Page(8)
    p.banner("E", "Behavior")
    p.group("gbB0100_p8")
    members = [("E0100A", "A. Hallucinations (perceptual experiences in the absence of real external sensory"
                          " stimuli)"),
               ("E0100B", "B. Delusions (misconceptions or beliefs that are firmly held, contrary to reality)"),
               ("E0100Z", "Z. None of the above")]
    p.check_item("E0100", "Potential Indicators of Psychosis", [],
                 [(f, c, None, {"click": "chkE0100ZClick" if f == "E0100Z" else "chkE0100AClick"})
                  for f, c in members])
    p.subbanner("Behavioral Symptoms")
    head_row(p, "E0200", "Behavioral Symptom - Presence & Frequency",
             ["Note presence of symptoms and their frequency"] + E0200_CODES)
    rows = [("E0200A", "cmbE0200a", "cmbE0200aChange",
             "A. Physical behavioral symptoms directed toward others (e.g., hitting, kicking, pushing, scratching,"
             " grabbing, abusing others sexually)"),
            ("E0200B", "cmbE0200B", "cmbE0200BChange",
             "B. Verbal behavioral symptoms directed toward others (e.g., threatening others, screaming at others,"
             " cursing at others)"),
            ("E0200C", "cmbE0200C", "cmbE0200CChange",
             "C. Other behavioral symptoms not directed toward others (e.g., physical symptoms such as hitting or"
             " scratching self, pacing, rummaging, public sexual acts, disrobing in public, throwing or smearing"
             " food or bodily wastes, or verbal/vocal symptoms like screaming, disruptive sounds)")]
    for field, name, change, text in rows:
        lines = wrap(text[3:], 96)
        p.combo_item(field[-1], lines[0], lines[1:], [], field=field, name=name,
                     events={"change": change, "exit": "cmbE0200CExit"}, min_h=38)
    p.combo_item("E0300", "Overall Presence of Behavioral Symptoms",
                 ["Were any behaviors reported in questions E0200A through E0200C?"],
                 ["0. No --> Skip to E0800, Rejection of Care",
                  "1. Yes --> Considering all of E0200, Behavioral Symptoms, answer E0500 and E0600 below"],
                 events={"change": "edtE0300Change"})
    p.group("gbE0500_E0600", x=4)
    head_row(p, "E0500", "Impact on Individual", ["Did any of the identified symptom(s):", "0. No   1. Yes"])
    for field, text in (("E0500A", "Put the individual at significant risk for physical illness or injury?"),
                        ("E0500B", "Significantly interfere with the individual's care?"),
                        ("E0500C", "Significantly interfere with the individual's participation in activities or"
                                   " social interactions?")):
        p.combo_item(field[-1], text, [], [], field=field, min_h=32)
    head_row(p, "E0600", "Impact on Others", ["Did any of the identified symptom(s):", "0. No   1. Yes"])
    for field, text, name in (("E0600A", "Put others at significant risk for physical injury?", None),
                              ("E0600B", "Significantly intrude on the privacy or activity of others?", None),
                              ("E0600C", "Significantly disrupt care or living environment?", "cmbE0600c")):
        p.combo_item(field[-1], text, [], [], field=field, name=name, min_h=32)
    p.end_group()
    p.combo_item("E0800", "Rejection of Care - Presence & Frequency",
                 ["Did the individual reject evaluation or care (e.g., bloodwork, taking medications, ADL assistance)"
                  " that is",
                  "necessary to achieve the individual's goals for health and well-being? Do not include behaviors"
                  " that have",
                  "already been addressed and determined to be consistent with individual values, preferences, or"
                  " goals."], E0200_CODES[:1] + ["1. Behavior of this type occurred 1 to 3 days",
                                                 "2. Behavior of this type occurred 4 to 6 days, but less than daily",
                                                 "3. Behavior of this type occurred daily"],
                 events={"exit": AUTO})
    p.close()
    p.end_group()
    return p


def page9():
    p = Page(9)
    p.banner("E", "Behavior (continued)")
    p.group("gbB0100_p9")
    p.combo_item("E0900", "Wandering - Presence & Frequency", ["Has the individual wandered?"],
                 ["0. Behavior not exhibited --> Skip to E1100, Change in Behavioral or Other Symptoms",
                  "1. Behavior of this type occurred 1 to 3 days",
                  "2. Behavior of this type occurred 4 to 6 days, but less than daily",
                  "3. Behavior of this type occurred daily"], events={"change": "edtE0900Change"})
    p.group("gbE1000", x=4)
    head_row(p, "E1000", "Wandering - Impact", ["0. No   1. Yes"])
    p.combo_item("A", "Does the wandering place the individual at significant risk of getting to a potentially",
                 ["dangerous place (e.g., stairs, outside of the home or facility)?"], [], field="E1000A", min_h=40)
    p.combo_item("B", "Does the wandering significantly intrude on the privacy or activities of others?", [], [],
                 field="E1000B", min_h=40)
    p.end_group()
    p.combo_item("E1100", "Change in Behavior or Other Symptoms",
                 ["Consider all of the symptoms assessed in items E0100 through E1000.",
                  "How does individual's current behavior status, care rejection, or wandering compare to prior"
                  " assessment?"],
                 ["0. Same", "1. Improved", "2. Worse", "3. N/A because no prior MN/LOC assessment"],
                 events={"exit": AUTO})
    p.close()
    p.end_group()
    return p


PAGES = [page1, page2, page3, page4, page5, page6, page7, page8, page9]

"""Pages 10 to 18: sections G to J."""
from formkit import Page, LEFT, RIGHT, CODE_COL, TEXT_X, text_width
from pages_a_e import AUTO, wrap, head_row


def two_column_table(p, heads, rows, fields, names, events, cols=(600, 690), wrap_at=78, last_exit=None):
    y = p.y
    p.hline(LEFT, y, RIGHT - LEFT)
    p.vline(LEFT, y, 34)
    p.vline(RIGHT, y, 34)
    for cx, (a, b) in zip(cols, heads):
        p.label(cx - 14, y + 4, a, bold=True, size=10)
        p.label(cx - 14, y + 17, b, bold=True, size=10)
        p.vline(cx - 20, y, 34)
    p.y = y + 34
    for i, text in enumerate(rows):
        y = p.y
        lines = wrap(text, wrap_at)
        h = max(26, 8 + 14 * len(lines))
        p.hline(LEFT, y, RIGHT - LEFT)
        p.vline(LEFT, y, h)
        p.vline(RIGHT, y, h)
        p.lines(LEFT + 8, y + 5, lines, pitch=14)
        for j, cx in enumerate(cols):
            p.vline(cx - 20, y, h)
            ev = dict(events[j]) if events[j] else {}
            if last_exit and i == len(rows) - 1 and j == len(cols) - 1:
                ev["exit"] = last_exit
            p.bind(fields[j][i], cx, y + (h - 21) // 2, 44, 21, name=names[j][i] if names else None,
                   events=ev or None)
        p.y = y + h


def one_column_rows(p, rows, fields, names=None, events=None, col=42, wrap_at=100, last_exit=None, row_min=26):
    """Answer boxes in the code column, one lettered row each."""
    for i, text in enumerate(rows):
        y = p.y
        lines = wrap(text, wrap_at)
        h = max(row_min, 8 + 14 * len(lines))
        p.frame(h)
        p.lines(TEXT_X, y + 5, lines, pitch=14)
        ev = dict(events[i]) if events and events[i] else {}
        if last_exit and i == len(rows) - 1:
            ev["exit"] = last_exit
        p.bind(fields[i], col, y + (h - 21) // 2, 44, 21, name=names[i] if names else None, events=ev or None)


def page10():
    p = Page(10)
    p.banner("G", "Functional Status")
    head_row(p, "G0110", "Activities of Daily Living (ADL) Assistance",
             ["Refer to the ADL flow chart in the RAI manual to facilitate accurate coding."])
    y = p.y
    col1 = ["1. ADL Self-Performance", "Code for individual's performance over all shifts - not including setup.",
            "0. Independent - no help or staff oversight at any time",
            "1. Supervision - oversight, encouragement or cueing",
            "2. Limited assistance - individual highly involved in activity;",
            "    staff provide guided maneuvering of limbs or other",
            "    non-weight-bearing assistance",
            "3. Extensive assistance - individual involved in activity, staff",
            "    provide weight-bearing support",
            "4. Total dependence - full staff performance every time",
            "Activity Occurred 2 or Fewer Times",
            "7. Activity occurred only once or twice",
            "8. Activity did not occur or family and/or non-facility staff",
            "    provided care 100% of the time for that activity"]
    col2 = ["2. ADL Support Provided", "Code for most support provided over all shifts;",
            "code regardless of individual's self-performance classification.",
            "0. No setup or physical help from staff", "1. Setup help only", "2. One person physical assist",
            "3. Two+ persons physical assist",
            "8. ADL activity itself did not occur or family and/or",
            "    non-facility staff provided care 100% of the time for",
            "    that activity over the entire 7-day period"]
    h = 10 + 14 * len(col1)
    p.frame(h, divider=False)
    p.vline(400, y, h)
    p.lines(LEFT + 8, y + 5, col1, pitch=14)
    p.lines(408, y + 5, col2, pitch=14)
    rows = ["A. Bed mobility - how individual moves to and from lying position, turns side to side, and positions"
            " body while in bed or alternate sleep furniture",
            "B. Transfer - how individual moves between surfaces including to or from: bed, chair, wheelchair,"
            " standing position (excludes to/from bath/toilet)",
            "C. Walk in room - how individual walks between locations in his/her room",
            "D. Walk in corridor - how individual walks in corridor on unit",
            "E. Locomotion on unit - how individual moves between locations in his/her room and adjacent corridor on"
            " same floor. If in wheelchair, self-sufficiency once in chair",
            "F. Locomotion off unit - how individual moves to and returns from off-unit locations. If in"
            " wheelchair, self-sufficiency once in chair",
            "G. Dressing - how individual puts on, fastens and takes off all items of clothing, including"
            " donning/removing a prosthesis or TED hose",
            "H. Eating - how individual eats and drinks, regardless of skill. Includes intake of nourishment by other"
            " means (e.g., tube feeding, total parenteral nutrition, IV fluids for nutrition or hydration)",
            "I. Toilet use - how individual uses the toilet room, commode, bedpan, or urinal; transfers on/off"
            " toilet; cleanses self after elimination; changes pad; manages ostomy or catheter; adjusts clothes",
            "J. Personal hygiene - how individual maintains personal hygiene, including combing hair, brushing teeth,"
            " shaving, applying makeup, washing/drying face and hands (excludes baths and showers)"]
    letters = "ABCDEFGHIJ"
    f1 = ["G0110%s1" % l for l in letters]
    f2 = ["G0110%s2" % l for l in letters]
    n1 = ["cmb" + f for f in f1]
    n2 = ["cmb" + f for f in f2]
    n2[9] = "cmbG0110j2"
    two_column_table(p, [("1.", "Self-Performance"), ("2.", "Support")], rows, [f1, f2], [n1, n2], [None, None],
                     last_exit=AUTO)
    p.close()
    return p


def page11():
    p = Page(11)
    p.banner("G", "Functional Status (continued)")
    head_row(p, "G0120", "Bathing",
             ["How individual takes full-body bath/shower, sponge bath, and transfers in/out of tub/shower (excludes"
              " washing of", "back and hair). Code for most dependent in self-performance and support."])
    p.combo_item("A", "Self-performance", [],
                 ["0. Independent - no help provided   1. Supervision - oversight help only",
                  "2. Physical help limited to transfer only   3. Physical help in part of bathing activity",
                  "4. Total dependence   8. Activity itself did not occur or family and/or non-facility staff"
                  " provided care 100%", "    of the time for that activity over the entire 7-day period"],
                 field="G0120A")
    p.combo_item("B", "Support provided", ["(Bathing support codes are as defined in G0110 column 2, ADL Support"
                                           " Provided, above)"], [], field="G0120B", min_h=44)
    head_row(p, "G0300", "Balance During Transitions and Walking",
             ["After observing the individual, code the following walking and transition items for most dependent",
              "0. Steady at all times   1. Not steady, but able to stabilize without staff assistance",
              "2. Not steady, only able to stabilize with staff assistance   8. Activity did not occur"])
    one_column_rows(p, ["A. Moving from seated to standing position", "B. Walking (with assistive device if used)",
                        "C. Turning around and facing the opposite direction while walking",
                        "D. Moving on and off toilet",
                        "E. Surface-to-surface transfer (transfer between bed and chair or wheelchair)"],
                    ["G0300A", "G0300B", "G0300C", "G0300D", "G0300E"])
    head_row(p, "G0400", "Functional Limitation in Range of Motion",
             ["Code for limitation that interfered with daily functions or placed individual at risk of injury",
              "0. No impairment   1. Impairment on one side   2. Impairment on both sides"])
    one_column_rows(p, ["A. Upper extremity (shoulder, elbow, wrist, hand)",
                        "B. Lower extremity (hip, knee, ankle, foot)"], ["G0400A", "G0400B"])
    members = [("G0600A", "A. Cane/crutch"), ("G0600B", "B. Walker"), ("G0600C", "C. Wheelchair (manual or electric)"),
               ("G0600D", "D. Limb prosthesis"), ("G0600Z", "Z. None of the above were used")]
    p.check_item("G0600", "Mobility Devices", ["Check all that were normally used"],
                 [(f, c, None, {"click": "chkG0600ZClick", "exit": "chkG0600ZExit"} if f == "G0600Z"
                   else {"click": "chkG0600AClick"}) for f, c in members], columns=2)
    p.group("gbG0900")
    head_row(p, "G0900", "Functional Rehabilitation Potential", ["Complete only if A0310A = 01"])
    p.combo_item("A", "Individual believes he or she is capable of increased independence in at least some ADLs",
                 [], ["0. No   1. Yes   9. Unable to determine"], field="G0900A", min_h=44)
    p.combo_item("B", "Direct care staff believe individual is capable of increased independence in at least"
                      " some ADLs", [], ["0. No   1. Yes   -. Not assessed"], field="G0900B", min_h=44,
                 events={"exit": AUTO})
    p.close()
    p.end_group()
    return p


def page12():
    p = Page(12, show=False)
    p.banner("H", "Bladder and Bowel")
    members = [("H0100A", "A. Indwelling catheter (including suprapubic catheter and nephrostomy tube)"),
               ("H0100B", "B. External catheter"),
               ("H0100C", "C. Ostomy (including urostomy, ileostomy, and colostomy)"),
               ("H0100D", "D. Intermittent catheterization"), ("H0100Z", "Z. None of the above")]
    p.check_item("H0100", "Appliances", [],
                 [(f, c, None, {"click": "chkH0100ZClick" if f == "H0100Z" else "chkH0100AClick"})
                  for f, c in members])
    head_row(p, "H0200", "Urinary Toileting Program")
    p.combo_item("C", "Current toileting program or trial", [
        "Is a toileting program (e.g., scheduled toileting, prompted voiding, or bladder training) currently being"
        " used", "to manage the individual's urinary continence?"], ["0. No   1. Yes"], field="H0200C")
    p.combo_item("H0300", "Urinary Continence", ["Select the one category that best describes the individual"],
                 ["0. Always continent",
                  "1. Occasionally incontinent (less than 7 episodes of incontinence)",
                  "2. Frequently incontinent (7 or more episodes of urinary incontinence, but at least one episode of"
                  " continent voiding)",
                  "3. Always incontinent (no episodes of continent voiding)",
                  "9. Not rated, individual had a catheter (indwelling, condom), urinary ostomy, or no urine output"
                  " for the entire 7 days"])
    p.combo_item("H0400", "Bowel Continence", ["Select the one category that best describes the individual"],
                 ["0. Always continent", "1. Occasionally incontinent (one episode of bowel incontinence)",
                  "2. Frequently incontinent (2 or more episodes of bowel incontinence, but at least one continent"
                  " bowel movement)",
                  "3. Always incontinent (no episodes of continent bowel movements)",
                  "9. Not rated, individual had an ostomy or did not have a bowel movement for the entire 7 days"])
    p.combo_item("H0500", "Bowel Toileting Program",
                 ["Is a toileting program currently being used to manage the individual's bowel continence?"],
                 ["0. No   1. Yes"])
    p.combo_item("H0600", "Bowel Patterns", ["Constipation present?"], ["0. No   1. Yes"], events={"exit": AUTO})
    p.close()
    return p


def diagnosis_list(p, groups, handlers, pitch=18, extra=None):
    """Diagnosis check boxes under their group headings; extra adds rows below a box (edits and lists)."""
    y = p.y
    top = y
    p.hline(LEFT, y, RIGHT - LEFT)
    p.label(LEFT + 6, y + 4, "Check all that apply", size=10, w=CODE_COL - LEFT - 8, h=28, wordWrap=True)
    y += 4
    for title, items in groups:
        p.label(TEXT_X, y, title, bold=True)
        y += pitch
        for field, caption in items:
            ev = {"click": handlers.get(field, "chkI6500Click")}
            ev.update((extra or {}).get(field, {}).get("events", {}))
            p.bind(field, TEXT_X + 8, y, RIGHT - TEXT_X - 16, 17, caption="%s. %s" % (field, caption), events=ev)
            y += pitch
            if extra and field in extra and "rows" in extra[field]:
                p.y = y
                extra[field]["rows"](p, y)
                y = p.y
    y += 4
    p.vline(LEFT, top, y - top)
    p.vline(CODE_COL, top, y - top)
    p.vline(RIGHT, top, y - top)
    p.y = y


def i_intro(p, title="Active Diagnoses"):
    p.banner("I", title)
    head_row(p, "", "", ["Active Diagnoses in the last 7 days - Check all that apply",
                         "Diagnoses listed in parentheses are provided as examples and should not be considered as"
                         " all-inclusive lists"])


def page13():
    p = Page(13)
    i_intro(p)

    def blood_pressure(p, y):
        p.label(TEXT_X + 40, y + 2, "I0799. Blood pressure:   A1. Systolic")
        p.bind("I0799A1", TEXT_X + 270, y, 40, 21)
        p.label(TEXT_X + 320, y + 2, "A2. Diastolic")
        p.bind("I0799A2", TEXT_X + 400, y, 40, 21)
        p.y = y + 24

    def blood_sugar(p, y):
        p.label(TEXT_X + 40, y + 2, "I2999. Blood sugar range:   1. From")
        p.bind("I29991", TEXT_X + 270, y, 40, 21)
        p.label(TEXT_X + 320, y + 2, "2. To")
        p.bind("I29992", TEXT_X + 400, y, 40, 21)
        p.y = y + 24

    groups = [
        ("Cancer", [("I0100", "Cancer (with or without metastasis)")]),
        ("Heart/Circulation", [
            ("I0200", "Anemia (e.g., aplastic, iron deficiency, pernicious, and sickle cell)"),
            ("I0300", "Atrial Fibrillation or Other Dysrhythmias (e.g., bradycardias and tachycardias)"),
            ("I0400", "Coronary Artery Disease (CAD) (e.g., angina, myocardial infarction, and ASHD)"),
            ("I0500", "Deep Venous Thrombosis (DVT), Pulmonary Embolus (PE), or Pulmonary Thrombo-Embolism (PTE)"),
            ("I0600", "Heart Failure (e.g., congestive heart failure (CHF) and pulmonary edema)"),
            ("I0700", "Hypertension"), ("I0800", "Orthostatic Hypotension"),
            ("I0900", "Peripheral Vascular Disease (PVD) or Peripheral Arterial Disease (PAD)"),
            ("I0999", "Other heart/circulation diagnosis")]),
        ("Gastrointestinal", [
            ("I1100", "Cirrhosis"),
            ("I1200", "Gastroesophageal Reflux Disease (GERD) or Ulcer (e.g., esophageal, gastric, and peptic ulcers)"),
            ("I1300", "Ulcerative Colitis, Crohn's Disease, or Inflammatory Bowel Disease")]),
        ("Genitourinary", [
            ("I1400", "Benign Prostatic Hyperplasia (BPH)"),
            ("I1500", "Renal Insufficiency, Renal Failure, or End-Stage Renal Disease (ESRD)"),
            ("I1550", "Neurogenic Bladder"), ("I1650", "Obstructive Uropathy")]),
        ("Infections", [
            ("I1700", "Multidrug-Resistant Organism (MDRO)"), ("I2000", "Pneumonia"), ("I2100", "Septicemia"),
            ("I2200", "Tuberculosis"), ("I2300", "Urinary Tract Infection (UTI) (LAST 30 DAYS)"),
            ("I2400", "Viral Hepatitis (e.g., Hepatitis A, B, C, D, and E)"),
            ("I2500", "Wound Infection (other than foot)")]),
        ("Metabolic", [
            ("I2900", "Diabetes Mellitus (DM) (e.g., diabetic retinopathy, nephropathy, and neuropathy)"),
            ("I3100", "Hyponatremia"), ("I3200", "Hyperkalemia"),
            ("I3300", "Hyperlipidemia (e.g., hypercholesterolemia)"),
            ("I3400", "Thyroid Disorder (e.g., hypothyroidism, hyperthyroidism, and Hashimoto's thyroiditis)")])]
    diagnosis_list(p, groups, {"I0700": "chkI0700Click", "I2900": "chkI2900Click"},
                   extra={"I0700": {"rows": blood_pressure}, "I2900": {"rows": blood_sugar},
                          "I3400": {"events": {"exit": AUTO}}})
    p.close()
    return p


def page14():
    p = Page(14)
    i_intro(p, "Active Diagnoses (continued)")

    def seizures(p, y):
        p.label(TEXT_X + 40, y + 2, "I5499. Seizure type and frequency:", bold=True)
        p.bind("I5499A", TEXT_X + 60, y + 20, 300, 17, caption="A. Seizure type: generalized")
        p.bind("I5499B", TEXT_X + 60, y + 38, 300, 17, caption="B. Seizure type: partial")
        p.label(TEXT_X + 60, y + 60, "C. Frequency:")
        p.bind("I5499C", TEXT_X + 160, y + 58, 44, 21)
        p.label(TEXT_X + 214, y + 54, "0. None in last 6 months  1. Once in 6 months  2. Every 2-5 months",
                size=10)
        p.label(TEXT_X + 214, y + 67, "3. Monthly  4. Weekly  5. Daily  6. Several times a day", size=10)
        p.y = y + 84

    groups = [
        ("Musculoskeletal", [
            ("I3700", "Arthritis (e.g., degenerative joint disease (DJD), osteoarthritis, and rheumatoid arthritis)"),
            ("I3800", "Osteoporosis"),
            ("I3900", "Hip Fracture - any hip fracture that has a relationship to current status, treatments,"
                      " monitoring"),
            ("I3999", "Other musculoskeletal diagnosis"), ("I4000", "Other Fracture"),
            ("I4099", "Other fracture-related diagnosis")]),
        ("Neurological", [
            ("I4200", "Alzheimer's Disease"), ("I4300", "Aphasia"), ("I4400", "Cerebral Palsy"),
            ("I4500", "Cerebrovascular Accident (CVA), Transient Ischemic Attack (TIA), or Stroke"),
            ("I4800", "Non-Alzheimer's Dementia (e.g., Lewy body, vascular or multi-infarct, mixed, frontotemporal)"),
            ("I4900", "Hemiplegia or Hemiparesis"), ("I5000", "Paraplegia"), ("I5100", "Quadriplegia"),
            ("I5199", "Other paralysis"), ("I5200", "Multiple Sclerosis (MS)"), ("I5250", "Huntington's Disease"),
            ("I5299", "Other degenerative neurological disease"), ("I5300", "Parkinson's Disease"),
            ("I5350", "Tourette's Syndrome"), ("I5399", "Other movement disorder"),
            ("I5400", "Seizure Disorder or Epilepsy"), ("I5500", "Traumatic Brain Injury (TBI)"),
            ("I5599", "Other neurological diagnosis")])]
    diagnosis_list(p, groups, {"I5400": "chkI5400Click"},
                   extra={"I5400": {"rows": seizures}, "I5599": {"events": {"exit": AUTO}}})
    p.close()
    return p


def page15():
    p = Page(15)
    p.sheet["events"]["exit"] = "Page15Exit"
    i_intro(p, "Active Diagnoses (continued)")
    groups = [
        ("Nutritional", [("I5600", "Malnutrition (protein or calorie) or at risk for malnutrition"),
                         ("I5699", "Other nutritional diagnosis")]),
        ("Psychiatric/Mood Disorder", [
            ("I5700", "Anxiety Disorder"), ("I5800", "Depression (other than bipolar)"),
            ("I5900", "Bipolar Disorder"), ("I5950", "Psychotic Disorder (other than schizophrenia)"),
            ("I6000", "Schizophrenia (e.g., schizoaffective and schizophreniform disorders)"),
            ("I6100", "Post Traumatic Stress Disorder (PTSD)"), ("I6199", "Other psychiatric/mood disorder")]),
        ("Pulmonary", [
            ("I6200", "Asthma, Chronic Obstructive Pulmonary Disease (COPD), or Chronic Lung Disease"),
            ("I6299", "Other pulmonary diagnosis"), ("I6300", "Respiratory Failure")]),
        ("Vision", [("I6500", "Cataracts, Glaucoma, or Macular Degeneration")]),
        ("None of Above", [("I7900", "None of the above active diagnoses within the last 7 days")]),
        ("Other", [("I8000", "Additional active diagnoses")])]
    diagnosis_list(p, groups, {"I7900": "chkI7900Click", "I8000": "chkI8000Click"})
    y = p.y
    p.frame(44 + 10 * 26, divider=False)
    p.label(TEXT_X, y + 5, "Enter diagnosis on line and ICD code in boxes. Include the decimal for the code in the"
                           " appropriate box.")
    p.label(TEXT_X + 40, y + 22, "ICD Code", bold=True, size=10)
    p.label(TEXT_X + 180, y + 22, "Description", bold=True, size=10)
    for i, letter in enumerate("ABCDEFGHIJ"):
        yy = y + 38 + i * 26
        p.label(TEXT_X + 10, yy + 3, letter + ".")
        events = {"change": "edtI8000%sCODEChange" % letter, "click": "edtI8000%sCODEClick" % letter,
                  "buttonClick": "edtI8000CODEButtonClick"}
        if letter == "J":
            events["exit"] = AUTO
        p.bind("I8000%sCODE" % letter, TEXT_X + 40, yy, 130, 21, tag=i, events=events)
        p.bind("I8000%sDESC" % letter, TEXT_X + 180, yy, 440, 21, readOnly=True, tabStop=False)
    p.close()
    return p


PAIN_YN = ["0. No   1. Yes   9. Unable to answer"]


def page16():
    p = Page(16)
    p.banner("J", "Health Conditions")
    head_row(p, "J0100", "Pain Management (Complete for all individuals, regardless of current pain level)",
             ["At any time in the last 5 days, has the individual:", "0. No   1. Yes"])
    one_column_rows(p, ["A. Been on a scheduled pain medication regimen?",
                        "B. Received PRN pain medications OR was offered and declined?",
                        "C. Received non-medication intervention for pain?"], ["J0100A", "J0100B", "J0100C"],
                    events=[None, None, {"exit": "cmbJ0100CExit"}])
    p.subbanner("Pain Assessment Interview")
    p.group("gbJ0200")
    p.combo_item("J0200", "Should Pain Assessment Interview be Conducted?",
                 ["Attempt to conduct interview with all individuals. If individual is comatose, skip to J1100,"
                  " Shortness of Breath"],
                 ["0. No (individual is rarely/never understood) --> Skip to and complete J0800, Indicators of Pain",
                  "1. Yes --> Continue to J0300, Pain Presence"],
                 events={"change": "edtJ0200Change", "exit": "cmbJ0200Exit"})
    p.end_group()
    p.group("gbJ0300_J0600")
    p.combo_item("J0300", "Pain Presence",
                 ['Ask individual: "Have you had pain or hurting at any time in the last 5 days?"'],
                 ["0. No --> Skip to J1100, Shortness of Breath", "1. Yes --> Continue to J0400, Pain Frequency",
                  "9. Unable to answer --> Skip to J0800, Indicators of Pain or Possible Pain"],
                 events={"change": "edtJ0300Change"})
    p.group("gbJ0400_J0600", x=4)
    p.combo_item("J0400", "Pain Frequency",
                 ['Ask individual: "How much of the time have you experienced pain or hurting over the last 5'
                  ' days?"'],
                 ["1. Almost constantly   2. Frequently   3. Occasionally   4. Rarely   9. Unable to answer"])
    head_row(p, "J0500", "Pain Effect on Function", PAIN_YN)
    p.combo_item("A", 'Ask individual: "Over the past 5 days, has pain made it hard for you to sleep at night?"',
                 [], [], field="J0500A", min_h=32)
    p.combo_item("B", 'Ask individual: "Over the past 5 days, have you limited your day-to-day activities because'
                      ' of pain?"', [], [], field="J0500B", min_h=32)
    head_row(p, "J0600", "Pain Intensity - Administer ONLY ONE of the following pain intensity questions (A or B)")
    p.combo_item("A", "Numeric Rating Scale (00-10)",
                 ['Ask individual: "Please rate your worst pain over the last 5 days on a zero to ten scale, with'
                  ' zero being', 'no pain and ten as the worst pain you can imagine."',
                  "Enter two-digit response. Enter 99 if unable to answer."], [], field="J0600A",
                 events={"change": "edtJ0600AChange", "exit": "cmbJ0600AExit"})
    p.combo_item("B", "Verbal Descriptor Scale",
                 ['Ask individual: "Please rate the intensity of your worst pain over the last 5 days."'],
                 ["1. Mild   2. Moderate   3. Severe   4. Very severe, horrible   9. Unable to answer"],
                 field="J0600B", events={"change": "edtJ0600BChange", "exit": AUTO})
    p.close()
    p.end_group()
    p.end_group()
    return p


def page17():
    p = Page(17)
    p.banner("J", "Health Conditions (continued)")
    p.subbanner("Staff Assessment for Pain")
    p.group("gbJ0700_J0850")
    p.group("gbJ0700", x=4)
    p.combo_item("J0700", "Should the Staff Assessment for Pain be Conducted?", [],
                 ["0. No (J0400 = 1 thru 4) --> Skip to J1100, Shortness of Breath (dyspnea)",
                  "1. Yes (J0400 = 9) --> Continue to J0800, Indicators of Pain or Possible Pain"],
                 events={"change": "edtJ0700Change"})
    p.end_group()
    p.group("gbJ0800_J0850", x=4)
    members = [("J0800A", "A. Non-verbal sounds (e.g., crying, whining, gasping, moaning, or groaning)"),
               ("J0800B", "B. Vocal complaints of pain (e.g., that hurts, ouch, stop)"),
               ("J0800C", "C. Facial expressions (e.g., grimaces, winces, wrinkled forehead, furrowed brow, clenched"
                          " teeth or jaw)"),
               ("J0800D", "D. Protective body movements or postures (e.g., bracing, guarding, rubbing or massaging a"
                          " body part/area)"),
               ("J0800Z", "Z. None of these signs observed or documented --> If checked, skip to J1100, Shortness of"
                          " Breath")]
    p.check_item("J0800", "Indicators of Pain or Possible Pain in the last 5 days", [],
                 [(f, c, None, {"click": "chkJ0800ZClick" if f == "J0800Z" else "chkJ0800AClick"})
                  for f, c in members])
    p.group("gbJ0850", x=4)
    p.combo_item("J0850", "Frequency of Indicator of Pain or Possible Pain in the last 5 days",
                 ["Frequency with which individual complains or shows evidence of pain or possible pain"],
                 ["1. Indicators of pain or possible pain observed 1 to 2 days",
                  "2. Indicators of pain or possible pain observed 3 to 4 days",
                  "3. Indicators of pain or possible pain observed daily"])
    p.end_group()
    p.end_group()
    p.end_group()
    p.close()
    p.subbanner("Other Health Conditions")
    members = [("J1100A", "A. Shortness of breath or trouble breathing with exertion (e.g., walking, bathing,"
                          " transferring)"),
               ("J1100B", "B. Shortness of breath or trouble breathing when sitting at rest"),
               ("J1100C", "C. Shortness of breath or trouble breathing when lying flat"),
               ("J1100Z", "Z. None of the above")]
    p.check_item("J1100", "Shortness of Breath (dyspnea)", [],
                 [(f, c, None, {"click": "chkJ1100ZClick" if f == "J1100Z" else "chkJ1100AClick"})
                  for f, c in members])
    p.combo_item("J1400", "Prognosis", ["Does the individual have a condition or chronic disease that may result in a"
                                        " life expectancy of less", "than 6 months? (Requires physician documentation)"],
                 ["0. No   1. Yes"])
    members = [("J1550A", "A. Fever"), ("J1550B", "B. Vomiting"), ("J1550C", "C. Dehydrated"),
               ("J1550D", "D. Internal bleeding"), ("J1550E99", "E99. Syncope"), ("J1550Z", "Z. None of the above")]
    p.check_item("J1550", "Problem Conditions", [],
                 [(f, c, None, {"click": "chkJ1550ZClick", "exit": AUTO} if f == "J1550Z"
                   else {"click": "chkJ1550AClick"}) for f, c in members], columns=2)
    p.close()
    return p


def page18():
    p = Page(18)
    p.banner("J", "Health Conditions (continued)")
    head_row(p, "J1700", "Fall History", ["0. No   1. Yes   9. Unable to determine"])
    one_column_rows(p, ["A. Did the individual have a fall any time in the last month?",
                        "B. Did the individual have a fall any time in the last 2-6 months?",
                        "C. Did the individual have any fracture related to a fall in the last 6 months?"],
                    ["J1700A", "J1700B", "J1700C"],
                    events=[{"change": "edtJ1700AChange"}, {"change": "edtJ1700BChange"},
                            {"change": "edtJ1700CChange"}])
    p.group("gbJ1900")
    head_row(p, "J1900", "Number of Falls Since Prior Assessment",
             ["Complete only if J1700A or J1700B = 1.", "0. None   1. One   2. Two or more"])
    one_column_rows(p, ["A. No injury - no evidence of any injury is noted on physical assessment by the nurse or"
                        " primary care clinician; no complaints of pain or injury by the individual; no change in"
                        " the individual's behavior is noted after the fall",
                        "B. Injury (except major) - skin tears, abrasions, lacerations, superficial bruises, hematomas"
                        " and sprains; or any fall-related injury that causes the individual to complain of pain",
                        "C. Major injury - bone fractures, joint dislocations, closed head injuries with altered"
                        " consciousness, subdural hematoma"], ["J1900A", "J1900B", "J1900C"],
                    events=[{"change": "edtJ1700BChange"}] * 3)
    p.end_group()
    p.combo_item("J2000", "Prior Surgery", ["Did the individual have major surgery during the last 100 days?"],
                 ["0. No   1. Yes   8. Unknown"], events={"change": "edtJ1700BChange", "exit": AUTO})
    p.close()
    return p


PAGES = [page10, page11, page12, page13, page14, page15, page16, page17, page18]

/*
 * Copies one assessment row into plain values and turns them into the texts of the sheet. read()
 * does all the database work; the two getters use only the copied values, so they need no
 * connection. They rely on two agreements: the check marks stand in the same order as the disease
 * list, and an empty diagnosis row has exactly the form that joined() gives an empty pair.
 */
#include "assessment/physician/PhysicianSheetInfo.h"

#include "platform/data/DbError.h"
#include "platform/data/Query.h"

namespace {

QString text(const Query& q, const char* column)
{
    return q.value(QString::fromLatin1(column)).toString();
}

// Puts the row letter into a column name: "I8000%1CODE" with row A gives "I8000ACODE".
QString rowLetterColumn(const char* pattern, QChar row)
{
    return QString::fromLatin1(pattern).arg(row);
}

}  // namespace

const std::array<PhysicianSheetInfo::Disease, PhysicianSheetInfo::DiseaseCount>& PhysicianSheetInfo::diseases()
{
    // The position of an entry ties it to its check mark in diseaseChecked, and the last place is
    // reserved for "none of the above". DiseaseCount must change with the list: too many entries
    // do not compile, but too few do, and leave null pointers at the end. Some descriptions hold
    // characters outside ASCII, so they have to be read as UTF-8.
    static const std::array<Disease, DiseaseCount> table {{
        {"I0100", "Cancer (with or without metastasis)"},
        {"I0200", "Anemia (e.g., aplastic, iron deficiency, pernicious, and sickle cell)"},
        {"I0300", "Atrial Fibrillation or Other Dysrhythmias (e.g., bradycardias and tachycardias)"},
        {"I0400", "Coronary Artery Disease (CAD) (e.g., angina, myocardial infarction, and atherosclerotic heart disease (ASHD))"},
        {"I0500", "Deep Venous Thrombosis (DVT), Pulmonary Embolus (PE), or Pulmonary Thrombo-Embolism (PTE)"},
        {"I0600", "Heart Failure (e.g., congestive heart failure (CHF) and pulmonary edema)"},
        {"I0700", "Hypertension"},
        {"I0800", "Orthostatic Hypotension"},
        {"I0900", "Peripheral Vascular Disease (PVD) or Peripheral Arterial Disease (PAD)"},
        {"I0999", "Peripheral Edema"},
        {"I1100", "Cirrhosis"},
        {"I1200", "Gastroesophageal Reflux Disease (GERD) or Ulcer (e.g., esophageal, gastric, and peptic ulcers)"},
        {"I1300", "Ulcerative Colitis, Crohn’s Disease, or Inflammatory Bowel Disease"},
        {"I1400", "Benign Prostatic Hyperplasia (BPH)"},
        {"I1500", "Renal Insufficiency, Renal Failure, or End-Stage Renal Disease (ESRD)"},
        {"I1550", "Neurogenic Bladder"},
        {"I1650", "Obstructive Uropathy"},
        {"I1700", "Multidrug-Resistant Organism (MDRO)"},
        {"I2000", "Pneumonia"},
        {"I2100", "Septicemia"},
        {"I2200", "Tuberculosis"},
        {"I2300", "Urinary Tract Infection (UTI) (LAST 30 DAYS)"},
        {"I2400", "Viral Hepatitis (e.g., Hepatitis A, B, C, D, and E)"},
        {"I2500", "Wound Infection (other than foot)"},
        {"I2900", "Diabetes Mellitus (DM) (e.g., diabetic retinopathy, nephropathy, and neuropathy)"},
        {"I3100", "Hyponatremia"},
        {"I3200", "Hyperkalemia"},
        {"I3300", "Hyperlipidemia (e.g., hypercholesterolemia)"},
        {"I3400", "Thyroid Disorder (e.g., hypothyroidism, hyperthyroidism, and Hashimoto’s thyroiditis)"},
        {"I3700", "Arthritis (e.g., degenerative joint disease (DJD), osteoarthritis, and rheumatoid arthritis (RA))"},
        {"I3800", "Osteoporosis"},
        {"I3900", "Hip Fracture -any hip fracture that has a relationship to current status, treatments, monitoring (e.g., sub-capital fractures, and fractures of the trochanter and femoral neck)"},
        {"I3999", "Contractures"},
        {"I4000", "Other Fracture"},
        {"I4099", "Scoliosis"},
        {"I4200", "Alzheimer’s Disease"},
        {"I4300", "Aphasia"},
        {"I4400", "Cerebral Palsy"},
        {"I4500", "Cerebrovascular Accident (CVA), Transient Ischemic Attack (TIA), or Stroke"},
        {"I4800", "Dementia (e.g., Non-Alzheimer's dementia such as vascular or multi-infarct dementia; mixed dementia; frontotemporal dementiasuch as Pick's disease; and dementia related to stroke, Parkinson's or Creutzfeldt-Jakob diseases)"},
        {"I4900", "Hemiplegia or Hemiparesis"},
        {"I5000", "Paraplegia"},
        {"I5100", "Quadriplegia"},
        {"I5199", "Tremors"},
        {"I5200", "Multiple Sclerosis (MS)"},
        {"I5250", "Huntington's Disease"},
        {"I5299", "Muscular Dystrophy"},
        {"I5300", "Parkinson's Disease"},
        {"I5350", "Tourette's Syndrome"},
        {"I5399", "Hydrocephalus"},
        {"I5400", "Seizure Disorder or Epilepsy"},
        {"I5499A", "Seizure Disorder or Epilepsy: Localized (partial or focal)"},
        {"I5499B", "Seizure Disorder or Epilepsy: Generalized (absence, myclonic, clonic, tonic and atonic)"},
        {"I5500", "Traumatic Brain Injury (TBI)"},
        {"I5599", "Spina Bifida"},
        {"I5600", "Malnutrition (protein or calorie) or at risk for malnutrition"},
        {"I5699", "At risk for dehydration"},
        {"I5700", "Anxiety Disorder"},
        {"I5800", "Depression (other than bipolar)"},
        {"I5900", "Manic Depression (bipolar disease)"},
        {"I5950", "Psychotic Disorder (other than schizophrenia)"},
        {"I6000", "Schizophrenia (e.g., schizoaffective and schizophreniform disorders)"},
        {"I6100", "Post Traumatic Stress Disorder (PTSD)"},
        {"I6199", "ADHD Syndrome"},
        {"I6200", "Asthma, Chronic Obstructive Pulmonary Disease (COPD), or Chronic Lung Disease (e.g., chronic bronchitis andrestrictive lung diseases such as asbestosis)"},
        {"I6299", "Cystic Fibrosis"},
        {"I6300", "Respiratory Failure"},
        {"I6500", "Cataracts, Glaucoma, or Macular Degeneration"},
        {"I7900", "None of the above active diagnoses within the last 7 days"},
    }};
    return table;
}

QString PhysicianSheetInfo::joined(const QStringList& parts, const QString& separator)
{
    QStringList trimmed;
    for (const QString& part : parts)
        trimmed.append(part.trimmed());
    // Empty parts still get their separator: "A", "", "C", "" joined by a blank becomes "A  C"
    // with two blanks inside, and only the blank at the end goes.
    QString result = trimmed.join(separator);
    // Only the end is cut, so a pair without a code keeps its leading blank: "" and "Gout" give "
    // - Gout", while "M10" and "" give "M10 -".
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

PhysicianSheetInfo PhysicianSheetInfo::read(const Connection& connection, const QString& formId)
{
    // All columns are fetched because the disease and diagnosis columns are looked up by names
    // taken or built at run time.
    Query q(connection, QStringLiteral("SELECT * FROM mnloc30 WHERE FORMID = ?"));
    // A text that is not a number converts to 0, so it looks for FORMID 0 instead of failing here.
    q.bind(formId.toLongLong());
    q.exec();
    if (!q.next())
        throw DbError(QStringLiteral("The assessment %1 does not exist.").arg(formId));
    PhysicianSheetInfo info;
    info.clntNumber = q.value(QStringLiteral("CLNTNUMBER"));
    info.ssn = text(q, "A0600A");
    // A null or unreadable date becomes an invalid QDate, not an error.
    info.dob = q.value(QStringLiteral("A0900")).toDate();
    info.prinDiag = joined({text(q, "S3A"), text(q, "S3B")}, QStringLiteral(" - "));
    info.name = joined({text(q, "A0500A"), text(q, "A0500B"), text(q, "A0500C"), text(q, "A0500D")}, QStringLiteral(" "));
    // Adds one mark for every disease, the last included, so that index i here is index i in
    // diseases(). A null column counts as not checked.
    for (const Disease& disease : diseases())
        info.diseaseChecked.append(q.value(QString::fromLatin1(disease.code)).toBool());
    // Ten rows, A to J. Empty ones are kept as " -", so index 0 is row A and index 9 is row J;
    // getOtherDiag() drops them later.
    for (QChar row = QLatin1Char('A'); row <= QLatin1Char('J'); row = QChar(row.unicode() + 1)) {
        info.otherDiagnoses.append(joined({q.value(rowLetterColumn("I8000%1CODE", row)).toString(),
                                           q.value(rowLetterColumn("I8000%1DESC", row)).toString()},
                                          QStringLiteral(" - ")));
    }
    info.militaryPhys = text(q, "S7B");
    q.finish();
    return info;
}

QString PhysicianSheetInfo::getOtherDiag() const
{
    QStringList listed;
    for (const QString& pair : otherDiagnoses) {
        // The comparison is exact and depends on joined() trimming both parts and cutting the last
        // blank of " - ". A row with only a code or only a description differs from " -" and is
        // listed. Changing the separator in read() without changing this text would list the empty
        // rows too.
        if (pair != QLatin1String(" -"))
            listed.append(pair);
    }
    return listed.join(QStringLiteral(", \r\n"));
}

QString PhysicianSheetInfo::getDiseases() const
{
    QStringList listed;
    // "None of the above" (the last item) is never listed.
    for (int i = 0; i < DiseaseCount - 1 && i < diseaseChecked.size(); ++i) {
        // The size check in the loop lets an object that was not filled by read() give an empty
        // text instead of reading past its list.
        if (diseaseChecked.at(i))
            listed.append(QString::fromUtf8(diseases().at(static_cast<size_t>(i)).description));
    }
    return listed.join(QStringLiteral(", "));
}

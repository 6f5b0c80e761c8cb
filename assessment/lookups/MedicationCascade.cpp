/*
 * Links four read-only tables into a master-detail chain from one constant list of names, and
 * keeps the text shown for each step apart from them. The current row of a table decides which
 * rows the next one lists, so moving it changes the lists below without any search here. A table
 * can have a current row while its step shows nothing.
 */
#include "assessment/lookups/MedicationCascade.h"

#include "platform/data/DataSource.h"
#include "platform/data/Table.h"

namespace {

struct StepTable {
    const char* table;
    const char* textColumn;
    const char* keyColumn;     // what the step below links to
    const char* masterColumn;  // this table's link to the step above
};

// The link columns and the order (each table's index) of the delivered tables.
constexpr StepTable kStepTables[MedicationCascade::kSteps] = {
    {"RMINMID1_MED_NAME", "medname", "mednameid", nullptr},
    {"RMIRMID1_ROUTED_MED", "med_routed_med_id_desc", "routed_med_id", "med_name_id"},
    {"RMIDFID1_ROUTED_DOSE_FORM_MED", "med_route_df_med_id_desc", "routed_dosage_form_med_id", "routed_med_id"},
    {"RMIID1_MED", "med_medid_desc", "medid", "routed_DF_med_id"},
};

int index(MedicationCascade::Step step) { return int(step); }

// Reads by row number and leaves the current row alone, since moving it would change the lists of
// the steps below. A table that is not open gives an empty list.
QStringList columnTexts(const Table& table, const QString& column)
{
    QStringList texts;
    if (!table.isActive())
        return texts;
    const int field = table.field(column)->index();
    for (int row = 0; row < table.recordCount(); ++row)
        texts.append(table.rowText(row, field));
    return texts;
}

}  // namespace

MedicationCascade::MedicationCascade(const Connection& referenceDatabase)
{
    for (int i = 0; i < kSteps; ++i) {
        const StepTable& step = kStepTables[i];
        m_tables[i] = std::make_unique<Table>(referenceDatabase, QLatin1String(step.table));
        Table& table = *m_tables[i];
        table.setReadOnly(true);
        m_sources[i] = new DataSource(&table, &table);
        if (step.masterColumn) {
            table.setIndexField(QLatin1String(step.masterColumn));
            // The source of the step above must exist by now, so the loop runs from the top down.
            // For step 1 this keeps the rows whose med_name_id equals the mednameid of the current
            // row in step 0.
            table.setMasterSource(m_sources[i - 1], QLatin1String(kStepTables[i - 1].keyColumn), QLatin1String(step.masterColumn));
        } else {
            table.setIndexField(QLatin1String(step.textColumn));
        }
    }
}

MedicationCascade::~MedicationCascade()
{
    // Details first: a detail listens to its master's source.
    for (int i = kSteps - 1; i >= 0; --i)
        m_tables[i].reset();
}

void MedicationCascade::open()
{
    for (auto& table : m_tables)
        table->open();
}

Table& MedicationCascade::table(Step step) const { return *m_tables[index(step)]; }

QStringList MedicationCascade::choices(Step step) const
{
    return columnTexts(table(step), QLatin1String(kStepTables[index(step)].textColumn));
}

QStringList MedicationCascade::routeIds() const
{
    return columnTexts(table(Step::RoutedMed), QStringLiteral("med_route_id"));
}

QString MedicationCascade::shownText(Step step) const { return m_shown[index(step)]; }

void MedicationCascade::choose(Step step, const QString& text)
{
    Table& chosen = table(step);
    // A text that is not found changes nothing: the old choice and those below it stay shown.
    if (!chosen.locate(QLatin1String(kStepTables[index(step)].textColumn), text))
        return;
    m_shown[index(step)] = text;
    clearBelow(step);
}

// Clears even when nothing was picked, but keeps the step's own text: closing RoutedMed (1)
// empties steps 2 and 3, closing MedID empties none.
void MedicationCascade::closeUp(Step step) { clearBelow(step); }

void MedicationCascade::clearBelow(Step step)
{
    for (int i = index(step) + 1; i < kSteps; ++i)
        m_shown[i].clear();
}

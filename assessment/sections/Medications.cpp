#include "assessment/sections/Sections.h"

#include "assessment/lookups/ReferenceLookups.h"
#include "platform/controls/DBButtonEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// The item rules of page 32: the twenty medication rows. A row is empty (route,
// frequency and count closed), named (route and frequency open) or named as
// needed (the PRN count open too).

namespace {

constexpr int kRows = 20;

const QString kAsNeeded = QStringLiteral("PR (PRN as necessary)");
const QString kAsNeededCode = QStringLiteral("PR");

QString rowName(const char* pattern, int row) { return QString::fromLatin1(pattern).arg(row); }

class Medications final : public SectionRules {
public:
    explicit Medications(AssessmentContext& context)
        : m_ctx(context)
        , chkS9CKBOX(context.controlIn<DBCheckBox>(QStringLiteral("chkS9CKBOX"), QStringLiteral("PanelPage32")))
    {
        const QString panel = QStringLiteral("PanelPage32");
        for (int n = 1; n <= kRows; ++n) {
            m_rows.append({context.controlIn<DBButtonEdit>(rowName("edtS91MED%1", n), panel),
                           context.controlIn<DBComboBox>(rowName("cmbS92MED%1", n), panel),
                           context.controlIn<DBComboBox>(rowName("cmbS93MED%1", n), panel),
                           context.controlIn<DBEdit>(rowName("edtS94MED%1", n), panel)});
        }
    }

    // Shows the codes, and opens the count of every row stored as needed. Writes nothing.
    void Page32Show()
    {
        m_ctx.focus(chkS9CKBOX);
        for (const Row& row : std::as_const(m_rows))
            showCode(row.route);
        for (const Row& row : std::as_const(m_rows))
            showCode(row.frequency);
        for (const Row& row : std::as_const(m_rows)) {
            if (row.frequency->text() == kAsNeededCode)
                row.count->setEnabled(true);
        }
    }

    // A named row opens its route and frequency; an emptied name empties and closes the row.
    void edtS91MEDChange(QWidget* sender)
    {
        const Row& row = rowOf(sender);
        if (!row.name->text().isEmpty()) {
            AssessmentContext::setEnabled({row.route, row.frequency}, true);
            return;
        }
        // The count closes too: an empty row must not ask for a PRN count.
        AssessmentContext::setEnabled({row.route, row.frequency, row.count}, false);
        m_ctx.showText(row.route, QString());
        m_ctx.showText(row.frequency, QString());
        m_ctx.showText(row.count, QString());
        m_ctx.write({{AssessmentContext::itemCodeOf(row.route), QString()},
                     {AssessmentContext::itemCodeOf(row.frequency), QString()},
                     {AssessmentContext::itemCodeOf(row.count), QString()}});
    }

    // The medication dialog's pick goes into the clicked row's name as if typed,
    // so the name rule runs; the column keeps 50 characters of it.
    void MedicationsButtonClick(QWidget* sender)
    {
        const Row& row = rowOf(sender);
        const std::optional<QString> pick = ReferenceLookups::current().medication(m_ctx.window());
        if (!pick)
            return;
        m_ctx.ensureEdit();
        m_ctx.showText(row.name, *pick);
        m_ctx.post();
        m_ctx.editAgain();
    }

    // The narrow lists show the code of their entry.
    void cmbS92MEDExit(QWidget* sender) { showCode(rowOf(sender).route); }
    void cmbS93MEDExit(QWidget* sender) { showCode(rowOf(sender).frequency); }

    // The count is open only for a medication given as needed.
    void cmbS93MEDChange(QWidget* sender)
    {
        const Row& row = rowOf(sender);
        if (row.frequency->text() == kAsNeeded) {
            row.count->setEnabled(true);
            return;
        }
        m_ctx.showText(row.count, QString());
        row.count->setEnabled(false);
    }

    // A count never starts with a zero.
    void edtS94MEDChange(QWidget* sender)
    {
        const Row& row = rowOf(sender);
        if (row.count->text() == QLatin1String("0"))
            m_ctx.showText(row.count, QString());
    }

    void edtS94MED1KeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::DigitsAndBackspace); }

    // The same guard as the window's own: the wheel never changes a focused list.
    void cmbS92MED1MouseWheel(HandlerCall& call) { m_ctx.handlers().call(QStringLiteral("FormMouseWheel"), call); }

private:
    struct Row {
        DBButtonEdit* name;
        DBComboBox* route;
        DBComboBox* frequency;
        DBEdit* count;
    };

    const Row& rowOf(const QWidget* control) const
    {
        for (const Row& row : m_rows) {
            if (control == row.name || control == row.route || control == row.frequency || control == row.count)
                return row;
        }
        throw std::logic_error("no medication row holds " + (control ? control->objectName().toStdString() : std::string("nothing")));
    }

    // Display only: the code is the value already stored, so the record does
    // not change (and a locked window shows codes too).
    static void showCode(DBComboBox* combo) { combo->setText(combo->value()); }

    AssessmentContext& m_ctx;
    DBCheckBox* chkS9CKBOX;
    QList<Row> m_rows;
};

}  // namespace

void registerMedications(SectionSetup& setup)
{
    auto& meds = setup.make<Medications>();
    setup.add(QStringLiteral("Page32Show"), meds, &Medications::Page32Show);
    setup.add(QStringLiteral("MedicationsButtonClick"), meds, &Medications::MedicationsButtonClick);
    setup.add(QStringLiteral("cmbS92MED1MouseWheel"), meds, &Medications::cmbS92MED1MouseWheel);
    setup.add(QStringLiteral("edtS94MED1KeyPress"), meds, &Medications::edtS94MED1KeyPress);
    for (int n = 1; n <= kRows; ++n) {
        setup.add(rowName("edtS91MED%1Change", n), meds, &Medications::edtS91MEDChange);
        setup.add(rowName("cmbS92MED%1Exit", n), meds, &Medications::cmbS92MEDExit);
        setup.add(rowName("cmbS93MED%1Change", n), meds, &Medications::cmbS93MEDChange);
        setup.add(rowName("cmbS93MED%1Exit", n), meds, &Medications::cmbS93MEDExit);
        setup.add(rowName("edtS94MED%1Change", n), meds, &Medications::edtS94MEDChange);
    }
}

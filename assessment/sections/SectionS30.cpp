#include "assessment/sections/Sections.h"

#include "assessment/sections/SectionSText.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"

#include <QComboBox>

#include <algorithm>

// Section S, page 30: the individual's Medicaid information, claims
// processing, the primary diagnosis and the assessing nurses' licences.

namespace {

const QString kZeroLicence = QStringLiteral("0000000");

// A licence number of only zeros stands for "no HHA licence"; the rules
// differ in how long a run counts.
bool isZeroRun(const QString& text, qsizetype shortest, qsizetype longest)
{
    return text.size() >= shortest && text.size() <= longest
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('0'); });
}

// What an HHA licence makes usable: its expiration date and the DADS and PACE nurses.
const QStringList kLicenceDependants = names({"dateS2H", "edtS5D", "edtS5E", "edtS5F", "dateS5G", "edtS5H", "edtS5I", "edtS5J"});

// The assessing nurse's last name, licence number and licence state.
const QStringList kHhaNurse = names({"S5A", "S5B", "S5C"});
const QStringList kHmoNurse = names({"S5K", "S5L", "S5M"});

class SectionS30 final : public SectionRules {
public:
    explicit SectionS30(AssessmentContext& context)
        : m_ctx(context)
        , edtS1A(inPage<DBEdit>("edtS1A"))
        , cmbS2C(inPage<DBComboBox>("cmbS2C"))
        , edtS2G(inPage<DBEdit>("edtS2G"))
        , ComboBox1(inPage<QComboBox>("ComboBox1"))
        , dateS2H(inPage<DBDateEdit>("dateS2H"))
        , edtS3A(inPage<DBEdit>("edtS3A"))
        , edtS5C(inPage<DBEdit>("edtS5C"))
        , edtS5K(inPage<DBEdit>("edtS5K"))
        , edtS5L(inPage<DBEdit>("edtS5L"))
        , edtS5M(inPage<DBEdit>("edtS5M"))
        , cmbS6A(inPage<DBComboBox>("cmbS6A"))
        , cmbS6B(inPage<DBComboBox>("cmbS6B"))
        , cmbA0310A(context.controlIn<DBComboBox>(QStringLiteral("cmbA0310A"), QStringLiteral("PanelPage1")))
        , chkO0100E(context.controlIn<DBCheckBox>(QStringLiteral("chkO0100E"), QStringLiteral("PanelPage24")))
        , chkO0100F(context.controlIn<DBCheckBox>(QStringLiteral("chkO0100F"), QStringLiteral("PanelPage24")))
        , DBCheckBox134(context.controlIn<DBCheckBox>(QStringLiteral("DBCheckBox134"), QStringLiteral("PanelPage31")))
        , m_dependants(context.widgets(kLicenceDependants))
    {
        for (const QString& name : kLicenceDependants)
            context.controlIn<DBEdit>(name, QStringLiteral("PanelPage30"));
    }

    void Page30Show()
    {
        const int age = m_ctx.calculateAge();
        AssessmentContext::setEnabled(m_dependants, !isZeroRun(edtS2G->text(), 7, 15));
        // Every assessment here is of a Medicaid client; S1A reaches the column with the next post.
        m_ctx.showText(edtS1A, QStringLiteral("1"));
        m_ctx.focus(edtS1A);
        onlyWhen(cmbS6A, AssessmentContext::isChecked(chkO0100E) && age < 22);
        onlyWhen(cmbS6B, AssessmentContext::isChecked(chkO0100F));
    }

    // The focus enters page 30 (its tab sheet's enter event, named for the page before it).
    void Page29OnEnter()
    {
        m_ctx.ensureEdit();
        m_ctx.set(QStringLiteral("S2G"), kZeroLicence);
        edtS2G->setEnabled(false);
        DBCheckBox134->setEnabled(cmbA0310A->text() != QLatin1String("03"));
        if (cmbS2C->text().trimmed() == QLatin1String("23")) {
            m_ctx.set(QStringLiteral("S5C"), m_ctx.rnState());
            edtS5C->setEnabled(false);
        } else {
            m_ctx.set(QStringLiteral("S5M"), m_ctx.rnState());
            edtS5M->setEnabled(false);
        }
        m_ctx.post();
        m_ctx.editAgain();
    }

    // S1D and S5F: a Texas state typed in lower case is put in upper case.
    void DBEdit3Change(QWidget* sender)
    {
        if (SectionSText::isTexasToUpper(AssessmentContext::answer(sender)))
            m_ctx.showText(sender, QStringLiteral("TX"));
    }

    void edtS1FKeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::DigitsAndBackspace); }
    void DBEdit4Exit(HandlerCall& call) { m_ctx.checkField(call, FieldCheck::Zip); }
    void edtS1FExit(HandlerCall& call) { m_ctx.checkField(call, FieldCheck::Phone); }

    // The assessing nurse's name, licence and state sit in the HHA RN items
    // for service group 23 and in the HMO RN items otherwise: a change of the
    // group moves them over, with the registered licence state.
    void cmbS2CChange()
    {
        if (cmbS2C->text().trimmed() == QLatin1String("23")) {
            if (!m_ctx.fieldText(QStringLiteral("S5M")).trimmed().isEmpty()) {
                moveNurse(kHmoNurse, kHhaNurse);
                for (DBEdit* edit : {edtS5K, edtS5L, edtS5M})
                    m_ctx.showText(edit, QString());
            }
        } else if (!m_ctx.fieldText(QStringLiteral("S5C")).trimmed().isEmpty()) {
            moveNurse(kHhaNurse, kHmoNurse);
        }
        m_ctx.ensureEdit();
    }

    // Typing a licence number: a run of zeros closes the licence's dependants as it is typed.
    void edtS2GKeyDown() { AssessmentContext::setEnabled(m_dependants, !isZeroRun(edtS2G->text(), 6, 15)); }

    void edtS2GExit(HandlerCall& call)
    {
        if (isZeroRun(edtS2G->text(), 7, 15)) {
            m_ctx.showText(edtS2G, kZeroLicence);
            dateS2H->setEnabled(false);
            if (AssessmentContext::leftByTab(call))
                m_ctx.focus(edtS3A);
        } else {
            dateS2H->setEnabled(true);
            m_ctx.focus(dateS2H);
        }
    }

    // The drop-down beside the licence number offers "no licence".
    void ComboBox1Select()
    {
        if (ComboBox1->currentText() != kZeroLicence) {
            dateS2H->setEnabled(true);
            return;
        }
        m_ctx.ensureEdit();
        m_ctx.showText(edtS2G, kZeroLicence);
        dateS2H->setEnabled(false);
        m_ctx.post();
        m_ctx.editAgain();
    }

    void ComboBox1Exit(HandlerCall& call)
    {
        const bool noLicence = edtS2G->text() == kZeroLicence;
        AssessmentContext::setEnabled(m_dependants, !noLicence);
        if (noLicence && AssessmentContext::leftByTab(call))
            m_ctx.focus(edtS3A);
    }

    // The HMO nurse's last name keeps letters only (the others become blanks).
    void edtS5KChange() { m_ctx.write({{QStringLiteral("S5K"), SectionSText::lettersOnly(edtS5K->text().trimmed())}}); }
    void edtS5LChange() { m_ctx.write({{QStringLiteral("S5L"), edtS5L->text().trimmed()}}); }

private:
    template <typename T>
    T* inPage(const char* name) const
    {
        return m_ctx.controlIn<T>(QString::fromLatin1(name), QStringLiteral("PanelPage30"));
    }

    // Name and licence number move as the fields hold them; the state is the registered one.
    void moveNurse(const QStringList& from, const QStringList& to)
    {
        const QList<AssessmentContext::FieldValue> values {
            {to.at(0), m_ctx.fieldText(from.at(0))}, {to.at(1), m_ctx.fieldText(from.at(1))}, {to.at(2), m_ctx.rnState()},
            {from.at(0), QString()},                 {from.at(1), QString()},                 {from.at(2), QString()}};
        m_ctx.write(values, AssessmentContext::AfterPost::Stay);
    }

    // Usable only while the condition holds; otherwise closed and emptied.
    void onlyWhen(DBComboBox* item, bool usable)
    {
        item->setEnabled(usable);
        if (!usable)
            m_ctx.write({{AssessmentContext::itemCodeOf(item), QVariant()}});
    }

    AssessmentContext& m_ctx;
    DBEdit* edtS1A;
    DBComboBox* cmbS2C;
    DBEdit* edtS2G;
    QComboBox* ComboBox1;
    DBDateEdit* dateS2H;
    DBEdit* edtS3A;
    DBEdit* edtS5C;
    DBEdit* edtS5K;
    DBEdit* edtS5L;
    DBEdit* edtS5M;
    DBComboBox* cmbS6A;
    DBComboBox* cmbS6B;
    DBComboBox* cmbA0310A;
    DBCheckBox* chkO0100E;
    DBCheckBox* chkO0100F;
    DBCheckBox* DBCheckBox134;
    QList<QWidget*> m_dependants;
};

}  // namespace

void registerSectionS30(SectionSetup& setup)
{
    auto& s = setup.make<SectionS30>();
    setup.add(QStringLiteral("Page30Show"), s, &SectionS30::Page30Show);
    setup.add(QStringLiteral("Page29OnEnter"), s, &SectionS30::Page29OnEnter);
    // The state rule serves S1D and S5F.
    setup.add(QStringLiteral("DBEdit3Change"), s, &SectionS30::DBEdit3Change);
    setup.add(QStringLiteral("edtS5FChange"), s, &SectionS30::DBEdit3Change);
    setup.add(QStringLiteral("edtS1FKeyPress"), s, &SectionS30::edtS1FKeyPress);
    setup.add(QStringLiteral("DBEdit4Exit"), s, &SectionS30::DBEdit4Exit);
    setup.add(QStringLiteral("edtS1FExit"), s, &SectionS30::edtS1FExit);
    setup.add(QStringLiteral("cmbS2CChange"), s, &SectionS30::cmbS2CChange);
    setup.add(QStringLiteral("edtS2GKeyDown"), s, &SectionS30::edtS2GKeyDown);
    setup.add(QStringLiteral("edtS2GExit"), s, &SectionS30::edtS2GExit);
    setup.add(QStringLiteral("ComboBox1Select"), s, &SectionS30::ComboBox1Select);
    setup.add(QStringLiteral("ComboBox1Exit"), s, &SectionS30::ComboBox1Exit);
    setup.add(QStringLiteral("edtS5KChange"), s, &SectionS30::edtS5KChange);
    setup.add(QStringLiteral("edtS5LChange"), s, &SectionS30::edtS5LChange);
}

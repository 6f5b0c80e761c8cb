#include "assessment/sections/Sections.h"

#include "assessment/sections/SectionSText.h"
#include "assessment/window/FrameRules.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMemo.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>

// Section S, pages 31 and 33: more medical-necessity items and falls, the
// physician, the comments, advance care planning and the legally
// authorized representative.

namespace {

// What the falls count opens: the restrained falls and the contributing factors.
const QStringList kFallItems = names({"edtS6I", "edtS6J1", "edtS6J2", "edtS6J3", "edtS6J4", "edtS6J5", "edtS6J6"});

// The physician's name and address, asked only for a licence from another state.
const QStringList kPhysicianAddress = names({"edtS7F", "edtS7G", "edtS7H", "edtS7I", "edtS7J", "edtS7K"});
const QStringList kTexas = names({"Texas", "texas", "TEXAS", "tx", "Tx", "TX"});

// The legally authorized representative, asked only when the individual reports one.
const SkipList kRepresentative {QStringLiteral("representative S12A-S12G"),
                                names({"edtS12A", "edtS12B", "edtS12C", "edtS12D", "edtS12E", "edtS12F", "edtS12G"})};

const QString kSignatureQuestion = QStringLiteral("Is the physician signature on file?");

// The item edits' light yellow; closed fall items show the 3-D light colour.
const QColor kAnswerColour(0xFF, 0xFF, 0x80);

class SectionS31_33 final : public SectionRules {
public:
    explicit SectionS31_33(AssessmentContext& context)
        : m_ctx(context)
        , edtS6C(inPage<DBEdit>("edtS6C", 31))
        , cmbS6E(inPage<DBComboBox>("cmbS6E", 31))
        , cmbS6G(inPage<DBComboBox>("cmbS6G", 31))
        , edtS6H(inPage<DBEdit>("edtS6H", 31))
        , cmbS7A(inPage<DBComboBox>("cmbS7A", 31))
        , cmbS7B(inPage<DBComboBox>("cmbS7B", 31))
        , edtS7C(inPage<DBEdit>("edtS7C", 31))
        , edtS7E(inPage<DBEdit>("edtS7E", 31))
        , DBCheckBox134(inPage<DBCheckBox>("DBCheckBox134", 31))
        , memS10(inPage<DBMemo>("memS10", 33))
        , count(inPage<QLabel>("count", 33))
        , cmbS11A(inPage<DBComboBox>("cmbS11A", 33))
        , cmbS11B(inPage<DBComboBox>("cmbS11B", 33))
        , cmbS11C(inPage<DBComboBox>("cmbS11C", 33))
        , cmbS11D(inPage<DBComboBox>("cmbS11D", 33))
        , chkO0100C(context.controlIn<DBCheckBox>(QStringLiteral("chkO0100C"), QStringLiteral("PanelPage24")))
        , m_physicianAddress(context.widgets(kPhysicianAddress))
        , m_representative(context, kRepresentative)
    {
        for (const QString& name : kFallItems)
            m_fallItems.append(inPage<DBEdit>(name, 31));
        for (const QString& name : kPhysicianAddress)
            inPage<DBEdit>(name, 31);
        for (const QString& name : kRepresentative.controls)
            inPage<DBEdit>(name, 33);
    }

    void Page31Show()
    {
        m_ctx.focus(edtS6C);
        cmbS6E->setEnabled(AssessmentContext::isChecked(chkO0100C));
        skipS6H();
        cmbS6GChange();
        const int age = m_ctx.calculateAge();
        if (age == -1)
            return;
        cmbS6G->setEnabled(age < 21);
        if (age >= 21)
            m_ctx.write({{QStringLiteral("S6G"), QString()}});
    }

    void edtS6HChange() { skipS6H(); }

    // S6E, S6F and S6G are answered from their lists only.
    void cmbS6EKeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::Nothing); }

    // The dash answer is stored as "-2".
    void cmbS6GChange()
    {
        if (cmbS6G->text() == QLatin1String("-"))
            m_ctx.write({{QStringLiteral("S6G"), QStringLiteral("-2")}});
    }

    void cmbS7AChange() { checkYesNo(cmbS7A); }
    void cmbS7BChange() { checkYesNo(cmbS7B); }

    void edtS7CKeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::LettersAndBackspace); }

    // The physician's last name keeps letters only, without blanks around it.
    void edtS7CChange()
    {
        const QString shown = edtS7C->text();
        const int cursor = edtS7C->cursorPosition();
        m_ctx.write({{QStringLiteral("S7C"), SectionSText::lettersOnly(shown.trimmed()).trimmed()}});
        // Showing the written field again must not move the cursor of a name being typed.
        if (edtS7C->text() == shown)
            edtS7C->setCursorPosition(cursor);
    }

    // An initial assessment needs the physician's signature on file.
    void edtS7CExit()
    {
        if (edtS7C->text().isEmpty() || AssessmentContext::isChecked(DBCheckBox134)
            || m_ctx.fieldText(QStringLiteral("A0310A")) != QLatin1String("01"))
            return;
        if (Dialogs::ask(Dialogs::Kind::Plain, kSignatureQuestion, {Dialogs::Button::Yes, Dialogs::Button::No}, m_ctx.window())
            != Dialogs::Button::Yes)
            return;
        m_ctx.write({{QStringLiteral("S7ECKBOX"), QStringLiteral("True")}}, AssessmentContext::AfterPost::Stay);
    }

    void edtS7EChange()
    {
        const QString state = edtS7E->text();
        AssessmentContext::setEnabled(m_physicianAddress, !kTexas.contains(state));
        if (SectionSText::isTexasToUpper(state))
            m_ctx.showText(edtS7E, QStringLiteral("TX"));
    }

    void digitsOnly(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::DigitsAndBackspace); }
    void zipCheck(HandlerCall& call) { m_ctx.checkField(call, FieldCheck::Zip); }
    void phoneCheck(HandlerCall& call) { m_ctx.checkField(call, FieldCheck::Phone); }

    void Page33Show()
    {
        m_ctx.focus(memS10);
        count->setText(FrameRules::commentCounter(memS10->text()));
        AssessmentContext::setEnabled(m_representative.controls(), cmbS11A->text() == QLatin1String("Y"));
    }

    void cmbS11AChange()
    {
        checkYesNo(cmbS11A);
        const QString answer = cmbS11A->text();
        const bool reported = answer == QLatin1String("Y") || answer == QLatin1String("y");
        AssessmentContext::setEnabled(m_representative.controls(), reported);
        if (!reported)
            m_representative.run();
    }

    // Also bound to the exits of S11C and S11D: it checks S11B whichever was left.
    void cmbS11BChange() { checkYesNo(cmbS11B); }
    void cmbS11CChange() { checkYesNo(cmbS11C); }
    void cmbS11DChange() { checkYesNo(cmbS11D); }

private:
    template <typename T>
    T* inPage(const QString& name, int page) const
    {
        return m_ctx.controlIn<T>(name, QStringLiteral("PanelPage%1").arg(page));
    }
    template <typename T>
    T* inPage(const char* name, int page) const
    {
        return inPage<T>(QString::fromLatin1(name), page);
    }

    // The falls count opens the fall items; no fall (or none counted) closes and empties them.
    void skipS6H()
    {
        const QString text = edtS6H->text();
        int falls = 0;
        // A sign alone is no count yet: nothing changes until a digit follows (the edit refuses it if left so).
        if (!text.isEmpty() && !RuleMath::parseInteger(text, &falls))
            return;
        const bool fell = falls > 0;
        m_ctx.ensureEdit();
        if (!fell) {
            for (const DBEdit* item : std::as_const(m_fallItems))
                m_ctx.set(AssessmentContext::itemCodeOf(item), QVariant());
        }
        const QColor colour = fell ? kAnswerColour : QApplication::palette().color(QPalette::Midlight);
        for (DBEdit* item : std::as_const(m_fallItems)) {
            item->setEnabled(fell);
            item->setBackgroundColor(colour);
        }
        m_ctx.post();
        m_ctx.editAgain();
    }

    // A Y/N item takes "Y" or "N"; a lower-case answer is put in upper case and
    // any other text is emptied. Nothing is posted here.
    void checkYesNo(DBComboBox* item)
    {
        const QString answer = item->text();
        if (answer.isEmpty() || answer == QLatin1String("Y") || answer == QLatin1String("N"))
            return;
        const bool yesOrNo = answer == QLatin1String("y") || answer == QLatin1String("n");
        m_ctx.showText(item, yesOrNo ? answer.toUpper() : QString());
    }

    AssessmentContext& m_ctx;
    DBEdit* edtS6C;
    DBComboBox* cmbS6E;
    DBComboBox* cmbS6G;
    DBEdit* edtS6H;
    DBComboBox* cmbS7A;
    DBComboBox* cmbS7B;
    DBEdit* edtS7C;
    DBEdit* edtS7E;
    DBCheckBox* DBCheckBox134;
    DBMemo* memS10;
    QLabel* count;
    DBComboBox* cmbS11A;
    DBComboBox* cmbS11B;
    DBComboBox* cmbS11C;
    DBComboBox* cmbS11D;
    DBCheckBox* chkO0100C;
    QList<DBEdit*> m_fallItems;
    QList<QWidget*> m_physicianAddress;
    SkipRoutine m_representative;
};

}  // namespace

void registerSectionS31_33(SectionSetup& setup)
{
    auto& s = setup.make<SectionS31_33>();
    setup.add(QStringLiteral("Page31Show"), s, &SectionS31_33::Page31Show);
    setup.add(QStringLiteral("edtS6HChange"), s, &SectionS31_33::edtS6HChange);
    setup.add(QStringLiteral("cmbS6EKeyPress"), s, &SectionS31_33::cmbS6EKeyPress);
    setup.add(QStringLiteral("cmbS6GChange"), s, &SectionS31_33::cmbS6GChange);
    setup.add(QStringLiteral("cmbS7AChange"), s, &SectionS31_33::cmbS7AChange);
    setup.add(QStringLiteral("cmbS7BChange"), s, &SectionS31_33::cmbS7BChange);
    setup.add(QStringLiteral("edtS7CKeyPress"), s, &SectionS31_33::edtS7CKeyPress);
    setup.add(QStringLiteral("edtS7CChange"), s, &SectionS31_33::edtS7CChange);
    setup.add(QStringLiteral("edtS7CExit"), s, &SectionS31_33::edtS7CExit);
    setup.add(QStringLiteral("edtS7EChange"), s, &SectionS31_33::edtS7EChange);
    setup.add(QStringLiteral("edtS7JKeyPress"), s, &SectionS31_33::digitsOnly);
    setup.add(QStringLiteral("edtS7JExit"), s, &SectionS31_33::zipCheck);
    setup.add(QStringLiteral("Page33Show"), s, &SectionS31_33::Page33Show);
    setup.add(QStringLiteral("cmbS11AChange"), s, &SectionS31_33::cmbS11AChange);
    setup.add(QStringLiteral("cmbS11BChange"), s, &SectionS31_33::cmbS11BChange);
    setup.add(QStringLiteral("cmbS11CChange"), s, &SectionS31_33::cmbS11CChange);
    setup.add(QStringLiteral("cmbS11DChange"), s, &SectionS31_33::cmbS11DChange);
    setup.add(QStringLiteral("edtS12FExit"), s, &SectionS31_33::zipCheck);
    setup.add(QStringLiteral("edtS12GKeyPress"), s, &SectionS31_33::digitsOnly);
    setup.add(QStringLiteral("edtS12GExit"), s, &SectionS31_33::phoneCheck);
}

#include "assessment/sections/Sections.h"

#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMaskEdit.h"

// The identity and birth-date checks of page 1: the social security and
// Medicaid number edits, the birth date with its age question, the toolbar
// buttons held back while a birth date waits, and the Post button rule.

namespace {

// Next, Last, Print Preview, Print and Validate: held back while a birth date waits.
const QStringList kHeldButtons {QStringLiteral("BtnPreviewNextPageClick"), QStringLiteral("BtnSkipForwardClick"),
                                QStringLiteral("BtnPrintPreviewClick"), QStringLiteral("BtnPrintClick"),
                                QStringLiteral("RzToolButton1Click")};

class Page1Checks final : public SectionRules {
public:
    explicit Page1Checks(AssessmentContext& context)
        : m_ctx(context)
        , JvDBMaskEdit1(context.controlIn<DBMaskEdit>(QStringLiteral("JvDBMaskEdit1"), QStringLiteral("PanelPage1")))
        , JvDBMaskEdit3(context.controlIn<DBMaskEdit>(QStringLiteral("JvDBMaskEdit3"), QStringLiteral("PanelPage1")))
        , JvDBDatePickerEdit1(context.controlIn<DBDateEdit>(QStringLiteral("JvDBDatePickerEdit1"), QStringLiteral("PanelPage1")))
    {
    }

    void JvDBMaskEdit1KeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::DigitsAndBackspace); }

    void JvDBMaskEdit1Exit()
    {
        // The edit text shows the places not yet filled as blanks.
        const QString number = JvDBMaskEdit1->editText().trimmed();
        if (number.size() != 9 || number.contains(QLatin1Char(' ')))
            refuse(JvDBMaskEdit1, QStringLiteral("Social Security Number must be 9 digits, and spaces are not allowed."));
        m_ctx.applyPostButtonRule();
    }

    void JvDBMaskEdit3KeyPress(HandlerCall& call) { AssessmentContext::filterKey(call, KeyFilter::MedicaidNumber); }

    void JvDBMaskEdit3Exit()
    {
        const QString upper = JvDBMaskEdit3->editText().toUpper();
        if (upper.isEmpty() || upper == QLatin1String("+") || upper == QLatin1String("N"))
            return;
        const QString number = JvDBMaskEdit3->editText().trimmed();
        if ((number.size() >= 1 && number.size() <= 8) || number.contains(QLatin1Char(' ')))
            refuse(JvDBMaskEdit3, QStringLiteral("Medicaid number must consist of 9 digits and spaces are not allowed."));
    }

    void JvDBDatePickerEdit1Enter()
    {
        HandlerRegistry& handlers = m_ctx.handlers();
        for (const QString& button : kHeldButtons) {
            if (!handlers.isDiverted(button))
                handlers.divert(button, [this, button](HandlerCall& call) { dateUnfocus1(call, button); });
        }
    }

    void JvDBDatePickerEdit1Exit() { CheckBirthDate(); }

    void JvDBDatePickerEdit1ButtonClick() { DatePickerOnExit = true; }

    void DBEdit5Exit() { m_ctx.applyPostButtonRule(); }

private:
    // A click on a held-back button: leaving the birth date runs its check
    // first, and the click goes through only when no birth date waits. A text
    // that is no date was refused with its message when the picker was left:
    // the click waits as well, so the refusal is not shown a second time.
    void dateUnfocus1(HandlerCall& call, const QString& button)
    {
        m_ctx.clearFocus();
        const bool notADate = !JvDBDatePickerEdit1->text().trimmed().isEmpty() && !JvDBDatePickerEdit1->date().isValid();
        if (DatePickerOnExit || notADate)
            return;
        m_ctx.handlers().callOwn(button, call);
    }

    void CheckBirthDate()
    {
        const QString text = JvDBDatePickerEdit1->text();
        const QDate date = JvDBDatePickerEdit1->date();
        // A text that is no date was refused by the picker itself when it was left.
        if (text.isEmpty() || !date.isValid() || date == OldDate)
            return;
        const QDate today = m_ctx.today();
        if (date == today) {
            holdBirthDate(QStringLiteral("Warning!! You have entered today 's date."));
        } else if (date > today) {
            holdBirthDate(QStringLiteral("Warning!! You entered a date that has not passed!"));
        } else if (m_ctx.confirm(QStringLiteral("The date you entered, ") + text + QStringLiteral(", states the member is ")
                                 + QString::number(RuleMath::calcAge(date, today))
                                 + QStringLiteral(" years old. Is this the correct age?"))) {
            DatePickerOnExit = false;
            for (const QString& button : kHeldButtons)
                m_ctx.handlers().restore(button);
        } else {
            holdBirthDate({});
        }
    }

    void holdBirthDate(const QString& message)
    {
        if (!message.isEmpty())
            m_ctx.message(message);
        m_ctx.returnTo(JvDBDatePickerEdit1);
        DatePickerOnExit = true;
    }

    // The message, page 1 with its label, and the focus back into the edit.
    void refuse(QWidget* edit, const QString& message)
    {
        m_ctx.message(message);
        m_ctx.returnTo(edit);
    }

    AssessmentContext& m_ctx;
    DBMaskEdit* JvDBMaskEdit1;
    DBMaskEdit* JvDBMaskEdit3;
    DBDateEdit* JvDBDatePickerEdit1;
    bool DatePickerOnExit = false;
    // Never assigned: the date of the zero date-time.
    const QDate OldDate {1899, 12, 30};
};

}  // namespace

void registerPage1Checks(SectionSetup& setup)
{
    auto& p = setup.make<Page1Checks>();
    setup.add(QStringLiteral("JvDBMaskEdit1KeyPress"), p, &Page1Checks::JvDBMaskEdit1KeyPress);
    setup.add(QStringLiteral("JvDBMaskEdit1Exit"), p, &Page1Checks::JvDBMaskEdit1Exit);
    setup.add(QStringLiteral("JvDBMaskEdit3KeyPress"), p, &Page1Checks::JvDBMaskEdit3KeyPress);
    setup.add(QStringLiteral("JvDBMaskEdit3Exit"), p, &Page1Checks::JvDBMaskEdit3Exit);
    setup.add(QStringLiteral("JvDBDatePickerEdit1Enter"), p, &Page1Checks::JvDBDatePickerEdit1Enter);
    setup.add(QStringLiteral("JvDBDatePickerEdit1Exit"), p, &Page1Checks::JvDBDatePickerEdit1Exit);
    setup.add(QStringLiteral("JvDBDatePickerEdit1ButtonClick"), p, &Page1Checks::JvDBDatePickerEdit1ButtonClick);
    setup.add(QStringLiteral("DBEdit5Exit"), p, &Page1Checks::DBEdit5Exit);
}

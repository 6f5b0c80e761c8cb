/*
 * Holds the rules of pages 1 and 2: which items are open for an answer, which values are copied
 * into other fields when a page is left, and when the forward Tab moves on. Gateways, skip lists
 * and check groups are constants; SectionA hands them to rule objects bound to one shared
 * AssessmentContext, and its handlers run those rules. The show handlers set the focus, the exit
 * handlers write to the record, and a change of A0310A also decides a box on page 31.
 * registerSectionA ties the handlers to their names.
 */
#include "assessment/sections/Sections.h"

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBMaskEdit.h"

// Section A, pages 1 and 2: identification and admission; and the
// auto-advance that the last item of every page shares.

namespace {

// Two gateway rows close gbA1550 with this list. The constructor also looks up each name inside
// gbA1550, so a control added here has to be a check box of that group.
const SkipList kSkipA1550 {QStringLiteral("skipA1550"),
                           {QStringLiteral("chkA1550A"), QStringLiteral("chkA1550B"), QStringLiteral("chkA1550C"),
                            QStringLiteral("chkA1550D"), QStringLiteral("chkA1550E"), QStringLiteral("chkA1550Z")}};

// Boxes A to E stand against box Z, so Z is kept out of the list and has its own field and its own
// click handler.
const CheckGroup kGroupA1550 {{QStringLiteral("chkA1550A"), QStringLiteral("chkA1550B"), QStringLiteral("chkA1550C"),
                               QStringLiteral("chkA1550D"), QStringLiteral("chkA1550E")},
                              QStringLiteral("chkA1550Z")};

// Condition for a catch-all row. Rows are tried from the top, so a row with this condition has to
// stay last, or the rows below it would not be reached.
bool always(const AssessmentContext&) { return true; }

// Whether A1550 applies, on the age and the shown type of assessment.
const Gateway kGateA1550 {
    {},
    {
        {{}, [](const AssessmentContext& c) { return c.calculateAge() == -1; }, {QStringLiteral("gbA1550")}, {}, &kSkipA1550},
        {{}, [](const AssessmentContext& c) { return c.calculateAge() <= 21; }, {}, {QStringLiteral("gbA1550")}, nullptr},
        {{},
         [](const AssessmentContext& c) { return AssessmentContext::answer(c.widget(QStringLiteral("cmbA0310A"))) == QLatin1String("01"); },
         {},
         {QStringLiteral("gbA1550")},
         nullptr},
        {{}, always, {QStringLiteral("gbA1550")}, {}, &kSkipA1550},
    }};

// "0" closes A1100B together with its label; the catch-all row opens both again. No skip list is
// given, so closing does not name anything to clear.
const Gateway kGateA1100A {QStringLiteral("cmbA1100A"),
                           {
                               {{QStringLiteral("0")}, {}, {QStringLiteral("edtA1100B"), QStringLiteral("Label41")}, {}, nullptr},
                               {{}, always, {}, {QStringLiteral("edtA1100B"), QStringLiteral("Label41")}, nullptr},
                           }};

// The physician-signature box S7ECKBOX (page 31) follows the type of assessment.
const Gateway kGateS7ECKBOX {QStringLiteral("cmbA0310A"),
                             {
                                 {{QStringLiteral("03")}, {}, {QStringLiteral("DBCheckBox134")}, {}, nullptr},
                                 {{}, always, {}, {QStringLiteral("DBCheckBox134")}, nullptr},
                             }};

// The last item of each page, whose forward Tab goes to the next page.
struct AutoAdvanceItem {
    int page;
    const char* control;
};
// The constructor checks each entry against the layout; the handler chkA1000FExit does not read
// the table. Pages 6 and 7 have no entry, as their exits are ruled in section D, and page 29 has
// two.
constexpr AutoAdvanceItem kAutoAdvance[] {
    {1, "chkA1000F"}, {2, "edtA2300"}, {3, "cmbB1200"}, {4, "cmbC0500"}, {5, "cmbC1300D"}, {8, "cmbE0800"},
    {9, "cmbE1100"}, {10, "cmbG0110j2"}, {11, "cmbG0900B"}, {12, "cmbH0600"}, {13, "chkI3400"}, {14, "chkI5599"},
    {15, "edtI8000JCODE"}, {16, "cmbJ0600B"}, {17, "chkJ1550Z"}, {18, "cmbJ2000"}, {19, "cmbK0700B"}, {20, "L0200Z"},
    {21, "edtM0300G"}, {22, "chkM1040Z"}, {23, "cmbN0410H"}, {24, "chkO0100Z"}, {25, "chkO0400B6chk"},
    {26, "cmbO0400F2"}, {27, "cmbO0700"}, {28, "cmbP0200F"}, {29, "dateZ0500B"}, {29, "cmbQ0300B"}, {30, "cmbS6B"},
    {31, "edtS7K"}, {32, "edtS94MED20"},
};

class SectionA final : public SectionRules {
public:
    explicit SectionA(AssessmentContext& context)
        : m_ctx(context)
        , cmbA0310A(context.controlIn<DBComboBox>(QStringLiteral("cmbA0310A"), QStringLiteral("PanelPage1")))
        , JvDBMaskEdit1(context.controlIn<DBMaskEdit>(QStringLiteral("JvDBMaskEdit1"), QStringLiteral("PanelPage1")))
        , cmbA1100A(context.controlIn<DBComboBox>(QStringLiteral("cmbA1100A"), QStringLiteral("PanelPage2")))
        , dateZ0500B(context.controlIn<DBDateEdit>(QStringLiteral("dateZ0500B"), QStringLiteral("PanelPage29")))
        , m_gateA1550(context, kGateA1550)
        , m_gateA1100A(context, kGateA1100A)
        , m_gateS7ECKBOX(context, kGateS7ECKBOX)
        , m_groupA1550(context, kGroupA1550)
    {
        context.controlIn<DBCheckBox>(QStringLiteral("DBCheckBox134"), QStringLiteral("PanelPage31"));
        // The skip list is reused here, so the controls looked up are the same ones the gateway
        // clears.
        for (const QString& member : kSkipA1550.controls)
            context.controlIn<DBCheckBox>(member, QStringLiteral("gbA1550"));
        context.controlIn<DBDateEdit>(QStringLiteral("edtA2300"), QStringLiteral("PanelPage2"));
        // An item that sits on another page than the table says throws std::logic_error, so a
        // layout change that moves one stops the construction instead of sending the Tab to an
        // unexpected page.
        for (const AutoAdvanceItem& item : kAutoAdvance) {
            if (context.pageOf(context.widget(QString::fromLatin1(item.control))) != item.page)
                throw std::logic_error(std::string("the auto-advance item ") + item.control + " is not on page "
                                       + std::to_string(item.page));
        }
    }

    void Page1Show() { m_ctx.focus(cmbA0310A); }

    void Page1Enter() {}

    void Page1Exit()
    {
        // An unset or invalid birth date is written as a null value, so DLN_DATE does not keep the
        // date of an earlier exit.
        const QDate birth = m_ctx.fieldDate(QStringLiteral("A0900"));
        m_ctx.write({{QStringLiteral("DLN"), m_ctx.fieldText(QStringLiteral("A0600A"))},
                     {QStringLiteral("DLN_DATE"), birth.isValid() ? QVariant(birth) : QVariant()}});
    }

    // Change and exit run the same decision, so the box on page 31 is decided again when the user
    // leaves A0310A.
    void cmbA0310AChange() { decideS7ECKBOX(); }
    void cmbA0310AExit() { decideS7ECKBOX(); }

    // The shared auto-advance: the forward Tab out of a page's last item shows
    // the next page; page 1 is never left without a social security number.
    void chkA1000FExit(HandlerCall& call)
    {
        // This test comes before the Tab test, so on page 1 leaving by mouse is refused as well.
        // Blanks alone count as no number. On other pages the condition is false and only the Tab
        // matters.
        if (m_ctx.activePage() == 1 && JvDBMaskEdit1->text().trimmed().isEmpty()) {
            m_ctx.setPageLabel(1);
            m_ctx.message(QStringLiteral("You Have to type in a Social Security Number"));
            m_ctx.returnTo(JvDBMaskEdit1);
            return;
        }
        if (AssessmentContext::leftByTab(call))
            m_ctx.nextPage();
    }

    void Page2Show()
    {
        m_ctx.focus(cmbA1100A);
        // An age of -1 also meets the test for 21 or less, so its row stands first and closes the
        // group. At age 21 the group opens; at 22 it opens only when A0310A shows "01". A0310A is
        // on page 1, hence the new decision each time page 2 is shown.
        m_gateA1550.run();
    }

    void PanelPage2Enter() { m_gateA1100A.run(); }
    void cmbA1100AChange() { m_gateA1100A.run(); }

    void Page2Exit()
    {
        // Z0500B on page 29 is a copy of A2300, null when A2300 holds no valid date. Its edit is
        // disabled so that the copy is not typed over there.
        const QDate reference = m_ctx.fieldDate(QStringLiteral("A2300"));
        m_ctx.write({{QStringLiteral("Z0500B"), reference.isValid() ? QVariant(reference) : QVariant()}});
        dateZ0500B->setEnabled(false);
    }

    // One handler serves the boxes A to E; the sender tells the group which of them was clicked.
    void chkA1550AClick(QWidget* sender) { m_groupA1550.memberClicked(sender); }
    void chkA1550ZClick() { m_groupA1550.noneClicked(); }

private:
    void decideS7ECKBOX()
    {
        // The gateway runs between ensureEdit and post, so what it changes in the record is posted
        // at once; editAgain then lets the user go on with page 1.
        m_ctx.ensureEdit();
        m_gateS7ECKBOX.run();
        m_ctx.post();
        m_ctx.editAgain();
    }

    AssessmentContext& m_ctx;
    DBComboBox* cmbA0310A;
    DBMaskEdit* JvDBMaskEdit1;
    DBComboBox* cmbA1100A;
    DBDateEdit* dateZ0500B;
    GatewayRule m_gateA1550;
    GatewayRule m_gateA1100A;
    GatewayRule m_gateS7ECKBOX;
    CheckGroupRule m_groupA1550;
};

}  // namespace

// Makes the one SectionA object and binds its methods to handler names. The strings are the keys,
// so renaming a method leaves them as they are.
void registerSectionA(SectionSetup& setup)
{
    auto& a = setup.make<SectionA>();
    setup.add(QStringLiteral("Page1Show"), a, &SectionA::Page1Show);
    setup.add(QStringLiteral("Page1Enter"), a, &SectionA::Page1Enter);
    setup.add(QStringLiteral("Page1Exit"), a, &SectionA::Page1Exit);
    setup.add(QStringLiteral("cmbA0310AChange"), a, &SectionA::cmbA0310AChange);
    setup.add(QStringLiteral("cmbA0310AExit"), a, &SectionA::cmbA0310AExit);
    setup.add(QStringLiteral("chkA1000FExit"), a, &SectionA::chkA1000FExit);
    setup.add(QStringLiteral("Page2Show"), a, &SectionA::Page2Show);
    setup.add(QStringLiteral("PanelPage2Enter"), a, &SectionA::PanelPage2Enter);
    setup.add(QStringLiteral("cmbA1100AChange"), a, &SectionA::cmbA1100AChange);
    setup.add(QStringLiteral("Page2Exit"), a, &SectionA::Page2Exit);
    setup.add(QStringLiteral("chkA1550AClick"), a, &SectionA::chkA1550AClick);
    setup.add(QStringLiteral("chkA1550ZClick"), a, &SectionA::chkA1550ZClick);
}

/*
 * Decides which pain, caregiver assessment and falls items can be answered. The gate tables state
 * what an answer opens, closes and skips; SectionJ runs them on page shows and item changes, then
 * corrects single controls where two rules overlap. Group boxes are nested, so a control is usable
 * only while its own flag and the boxes around it are open. A later gate can reopen what an
 * earlier one closed, which makes the order on pages 16 and 17 matter. Where methods set fields
 * directly, they call ensureEdit first and end with post and editAgain.
 */
#include "assessment/sections/Sections.h"

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

// Section J, pages 16 to 18: pain, shortness of breath and falls.

namespace {

// Lets a gate condition, which is handed nothing but the context, ask for the answer of a control
// by its name.
QString answerOf(const AssessmentContext& c, const char* control)
{
    return AssessmentContext::answer(c.widget(QString::fromLatin1(control)));
}

// Condition for the last case of a gate. It matches whatever the earlier cases left over, so a
// case placed after it would have no effect.
bool always(const AssessmentContext&) { return true; }

// The five pain lists are cut from one run of 14 items. kSkipJ0400_J0850 has 12 of them, the six
// of kSkipJ0400_J0700 and the six of kSkipJ0800_J0850, so a new item has to go into each list
// whose span covers it.
const SkipList kSkipJ0200_J0850 {QStringLiteral("skipJ0200_J0850"),
                                 names({"cmbJ0200", "cmbJ0300", "cmbJ0400", "cmbJ0500A", "cmbJ0500B", "cmbJ0600A", "cmbJ0600B",
                                        "cmbJ0700", "chkJ0800A", "chkJ0800B", "chkJ0800C", "chkJ0800D", "chkJ0800Z", "cmbJ0850"})};
const SkipList kSkipJ0300_J0700 {QStringLiteral("skipJ0300_J0700"),
                                 names({"cmbJ0300", "cmbJ0400", "cmbJ0500A", "cmbJ0500B", "cmbJ0600A", "cmbJ0600B", "cmbJ0700"})};
const SkipList kSkipJ0400_J0850 {QStringLiteral("skipJ0400_J0850"),
                                 names({"cmbJ0400", "cmbJ0500A", "cmbJ0500B", "cmbJ0600A", "cmbJ0600B", "cmbJ0700", "chkJ0800A",
                                        "chkJ0800B", "chkJ0800C", "chkJ0800D", "chkJ0800Z", "cmbJ0850"})};
const SkipList kSkipJ0400_J0700 {QStringLiteral("skipJ0400_J0700"),
                                 names({"cmbJ0400", "cmbJ0500A", "cmbJ0500B", "cmbJ0600A", "cmbJ0600B", "cmbJ0700"})};
const SkipList kSkipJ0800_J0850 {QStringLiteral("skipJ0800_J0850"),
                                 names({"chkJ0800A", "chkJ0800B", "chkJ0800C", "chkJ0800D", "chkJ0800Z", "cmbJ0850"})};
const SkipList kSkipJ1900 {QStringLiteral("skipJ1900"), names({"cmbJ1900A", "cmbJ1900B", "cmbJ1900C"})};

// B0100 "1" (comatose) leaves no pain interview and no caregiver assessment.
const Gateway kGateB0100 {QStringLiteral("cmbB0100"),
                          {
                              {{QStringLiteral("1")}, {},
                               names({"gbJ0200", "gbJ0300_J0600", "gbJ0700_J0850", "cmbJ0600A", "cmbJ0600B", "cmbJ0850"}), {},
                               &kSkipJ0200_J0850},
                              {{}, always, {}, names({"gbJ0200", "gbJ0300_J0600", "gbJ0700_J0850", "cmbJ0850"}), nullptr},
                          }};

// "0" closes the interview but opens gbJ0800_J0850, since J0800 and J0850 are then answered in its
// place. Its skip therefore ends at J0700 and leaves those two alone. A blank J0200 matches
// neither case.
const Gateway kGateJ0200 {QStringLiteral("cmbJ0200"),
                          {
                              {{QStringLiteral("0")}, {}, names({"gbJ0300_J0600", "gbJ0700", "cmbJ0600A", "cmbJ0600B"}),
                               names({"gbJ0800_J0850", "cmbJ0850"}), &kSkipJ0300_J0700},
                              {{QStringLiteral("1")}, {}, {}, names({"gbJ0300_J0600", "gbJ0700", "cmbJ0600A", "cmbJ0600B"}), nullptr},
                          }};

// "9" needs the outer box gbJ0700_J0850 open for J0800 and J0850 while the inner gbJ0700 is
// closed. Because that closes gbJ0700 by its own flag, "1" has to open it by name; opening the
// outer box alone would not bring it back.
const Gateway kGateJ0300 {QStringLiteral("cmbJ0300"),
                          {
                              {{QStringLiteral("0")}, {}, names({"gbJ0400_J0600", "gbJ0700_J0850", "cmbJ0850"}), {}, &kSkipJ0400_J0850},
                              {{QStringLiteral("1")}, {}, {},
                               names({"gbJ0400_J0600", "gbJ0700_J0850", "gbJ0700", "cmbJ0850", "cmbJ0700"}), nullptr},
                              {{QStringLiteral("9")}, {}, names({"gbJ0400_J0600", "gbJ0700"}), names({"gbJ0700_J0850", "cmbJ0850"}),
                               &kSkipJ0400_J0700},
                          }};

// "1" names gbJ0850 although it lies inside gbJ0800_J0850, because J0700Decision closes it by its
// own flag after a "0".
const Gateway kGateJ0700 {QStringLiteral("cmbJ0700"),
                          {
                              // gbJ0850 and cmbJ0850 close again after the skip (J0700Decision).
                              {{QStringLiteral("0")}, {}, names({"gbJ0800_J0850", "cmbJ0850"}), {}, &kSkipJ0800_J0850},
                              {{QStringLiteral("1")}, {}, {}, names({"gbJ0800_J0850", "cmbJ0850", "gbJ0850"}), nullptr},
                          }};

// J1900 (falls since admission) is answered only after a fall: J1700A or J1700B "1".
const Gateway kGateJ1900 {
    {},
    {
        {{}, [](const AssessmentContext& c) { return answerOf(c, "cmbJ1700A") == QLatin1String("1") || answerOf(c, "cmbJ1700B") == QLatin1String("1"); },
         {}, {QStringLiteral("gbJ1900")}, nullptr},
        {{}, always, {QStringLiteral("gbJ1900")}, {}, &kSkipJ1900},
    }};

const CheckGroup kGroupJ0800 {names({"chkJ0800A", "chkJ0800B", "chkJ0800C", "chkJ0800D"}), QStringLiteral("chkJ0800Z")};
const CheckGroup kGroupJ1100 {names({"chkJ1100A", "chkJ1100B", "chkJ1100C"}), QStringLiteral("chkJ1100Z")};
const CheckGroup kGroupJ1550 {names({"chkJ1550A", "chkJ1550B", "chkJ1550C", "chkJ1550D", "chkJ1550E99"}), QStringLiteral("chkJ1550Z")};

const ExitRule kExitJ0200 {QStringLiteral("cmbJ0200"), ExitRule::When::Answer, QStringLiteral("0"), {}, 0};
const ExitRule kExitJ0100C {QStringLiteral("cmbJ0100C"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbJ0200"), 0};
// Takes effect once J0600A is answered, since oneOfTwoScales then closes cmbJ0600B.
const ExitRule kExitJ0600A {QStringLiteral("cmbJ0600A"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbJ0600B"), 0};

// The answer boxes' light yellow; the unused pain scale shows the 3-D light colour.
const QColor kAnswerColour(0xFF, 0xFF, 0x80);

// Sets two roles because a combo box may be drawn with Base or with Button, depending on the style
// and on whether it is editable. The palette is a copy of the box's own, so the other roles keep
// their colours.
void paint(QWidget* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    box->setPalette(palette);
}

class SectionJ final : public SectionRules {
public:
    explicit SectionJ(AssessmentContext& context)
        : m_ctx(context)
        , cmbJ0100A(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0100A"), QStringLiteral("PanelPage16")))
        , cmbJ0600A(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0600A"), QStringLiteral("gbJ0400_J0600")))
        , cmbJ0600B(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0600B"), QStringLiteral("gbJ0400_J0600")))
        , cmbJ0400(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0400"), QStringLiteral("gbJ0400_J0600")))
        , cmbJ0300(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0300"), QStringLiteral("gbJ0300_J0600")))
        , cmbJ0700(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0700"), QStringLiteral("gbJ0700")))
        , cmbJ0850(context.controlIn<DBComboBox>(QStringLiteral("cmbJ0850"), QStringLiteral("gbJ0850")))
        , gbJ0850(context.controlIn<QWidget>(QStringLiteral("gbJ0850"), QStringLiteral("gbJ0800_J0850")))
        , chkJ0800Z(context.controlIn<DBCheckBox>(QStringLiteral("chkJ0800Z"), QStringLiteral("gbJ0800_J0850")))
        , cmbB0100(context.controlIn<DBComboBox>(QStringLiteral("cmbB0100"), QStringLiteral("PanelPage3")))
        , m_gateB0100(context, kGateB0100)
        , m_gateJ0200(context, kGateJ0200)
        , m_gateJ0300(context, kGateJ0300)
        , m_gateJ0700(context, kGateJ0700)
        , m_gateJ1900(context, kGateJ1900)
        , m_groupJ0800(context, kGroupJ0800)
        , m_groupJ1100(context, kGroupJ1100)
        , m_groupJ1550(context, kGroupJ1550)
        , m_exitJ0200(context, kExitJ0200)
        , m_exitJ0100C(context, kExitJ0100C)
        , m_exitJ0600A(context, kExitJ0600A)
    {
        // The pointers are not kept. These lookups spell out the nesting that the gate tables
        // count on: closing gbJ0700_J0850, for example, also puts gbJ0700 and gbJ0800_J0850 out of
        // use.
        context.controlIn<DBComboBox>(QStringLiteral("cmbJ0200"), QStringLiteral("gbJ0200"));
        context.controlIn<QWidget>(QStringLiteral("gbJ0400_J0600"), QStringLiteral("gbJ0300_J0600"));
        context.controlIn<QWidget>(QStringLiteral("gbJ0700"), QStringLiteral("gbJ0700_J0850"));
        context.controlIn<QWidget>(QStringLiteral("gbJ0800_J0850"), QStringLiteral("gbJ0700_J0850"));
        for (const QString& item : kSkipJ1900.controls)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbJ1900"));
    }

    void Page16Show()
    {
        // 1 is the position of the catch-all case, so the scales are settled only for a member who
        // is not comatose. That case leaves cmbJ0600A and cmbJ0600B to these two calls. With
        // J0600A answered and J0600B blank, the first call closes J0600B and the second, finding
        // J0600B blank, opens J0600A. With both blank, both end open.
        if (m_gateB0100.run() == 1) {
            edtJ0600AChange();
            edtJ0600BChange();
        }
        // Has to follow the B0100 gate, whose catch-all opens gbJ0300_J0600 and gbJ0700_J0850
        // without regard to J0200 and J0300. A "0" in J0200 closes the first of them again.
        m_gateJ0200.run();
        m_gateJ0300.run();
        m_ctx.focus(cmbJ0100A);
    }

    void edtJ0200Change() { m_gateJ0200.run(); }
    void edtJ0300Change() { m_gateJ0300.run(); }
    void cmbJ0200Exit(HandlerCall& call) { m_exitJ0200.run(call); }
    void cmbJ0100CExit(HandlerCall& call) { m_exitJ0100C.run(call); }
    void cmbJ0600AExit(HandlerCall& call) { m_exitJ0600A.run(call); }

    // One of the two pain scales is answered: an answer closes the other one.
    void edtJ0600AChange() { oneOfTwoScales(cmbJ0600A, cmbJ0600B); }
    void edtJ0600BChange() { oneOfTwoScales(cmbJ0600B, cmbJ0600A); }

    void Page17Show()
    {
        m_ctx.ensureEdit();
        const QString j0400 = cmbJ0400->text();
        QString j0700;
        if (j0400 == QLatin1String("1") || j0400 == QLatin1String("2") || j0400 == QLatin1String("3") || j0400 == QLatin1String("4"))
            j0700 = QStringLiteral("0");
        else if (j0400 == QLatin1String("9"))
            j0700 = QStringLiteral("1");
        // A blank J0400, or one outside the values above, leaves J0700 as it stands. The text is
        // set along with the field because kGateJ0700 is keyed to the control.
        if (!j0700.isEmpty()) {
            m_ctx.set(QStringLiteral("J0700"), j0700);
            m_ctx.showText(cmbJ0700, j0700);
        }
        m_ctx.post();
        m_ctx.editAgain();

        // With J0300 "1" and J0400 "2", J0700 has just become "0". The decision closes
        // gbJ0800_J0850, gbJ0850 and cmbJ0850. The J0300 gate then opens cmbJ0850 again, but the
        // closed boxes around it keep it out of use.
        J0700Decision();
        m_gateJ0300.run();
        // This and the next check come after both gates, because the gates can open cmbJ0850
        // without looking at J0800Z or B0100.
        if (cmbJ0300->text() == QLatin1String("0") || AssessmentContext::isChecked(chkJ0800Z))
            cmbJ0850->setEnabled(false);
        if (cmbB0100->text() == QLatin1String("1"))
            cmbJ0850->setEnabled(false);
    }

    void edtJ0700Change() { J0700Decision(); }

    void chkJ0800AClick(QWidget* sender) { m_groupJ0800.memberClicked(sender); }

    // No sign of pain observed: no frequency either.
    void chkJ0800ZClick()
    {
        m_ctx.ensureEdit();
        // Read once at the start, so that both decisions below act on the same state even though
        // fields and controls change in between.
        const bool none = AssessmentContext::isChecked(chkJ0800Z);
        if (none) {
            m_ctx.reset(cmbJ0850);
            m_ctx.set(QStringLiteral("J0850"), QVariant());
            AssessmentContext::setEnabled({gbJ0850, cmbJ0850}, false);
        } else if (cmbB0100->text() != QLatin1String("1")) {
            // Unchecking the box makes the frequency answerable again, except for a comatose
            // member, for whom it stays closed.
            AssessmentContext::setEnabled({gbJ0850, cmbJ0850}, true);
        }
        if (none)
            m_groupJ0800.noneClicked();
        m_ctx.post();
        m_ctx.editAgain();
    }

    void chkJ1100AClick(QWidget* sender) { m_groupJ1100.memberClicked(sender); }
    void chkJ1100ZClick() { m_groupJ1100.noneClicked(); }
    void chkJ1550AClick(QWidget* sender) { m_groupJ1550.memberClicked(sender); }
    void chkJ1550ZClick() { m_groupJ1550.noneClicked(); }

    // With J1700A "0" and J1700B "1" the J1900 group opens. With neither of them "1", blank
    // answers included, the catch-all closes it and skips its three items.
    void Page18Show() { m_gateJ1900.run(); }
    void edtJ1700Change() { m_gateJ1900.run(); }

private:
    // Clearing J0800Z in the skip runs its rule, which opens J0850 again: "0" closes it after the skip.
    void J0700Decision()
    {
        // run() gives the position of the matching case, not the answer: 0 stands for "0" in this
        // gate but for "1" in kGateB0100.
        if (m_gateJ0700.run() == 0)
            AssessmentContext::setEnabled({gbJ0850, cmbJ0850}, false);
    }

    // The text of changed decides and other yields. An answer in changed sets the field of other
    // to null, then resets, closes and repaints that box; the flag and colour of changed are not
    // touched. A blank changed is stored as null and other is opened in the answer colour, so
    // emptying the answered scale offers both again.
    void oneOfTwoScales(DBComboBox* changed, DBComboBox* other)
    {
        m_ctx.ensureEdit();
        if (!changed->text().isEmpty()) {
            m_ctx.set(AssessmentContext::itemCodeOf(other), QVariant());
            m_ctx.reset(other);
            other->setEnabled(false);
            paint(other, QApplication::palette().color(QPalette::Midlight));
        } else {
            // Stores null for the emptied scale, so that the record does not keep the earlier
            // answer or an empty text.
            m_ctx.set(AssessmentContext::itemCodeOf(changed), QVariant());
            m_ctx.reset(changed);
            other->setEnabled(true);
            paint(other, kAnswerColour);
        }
        m_ctx.post();
        m_ctx.editAgain();
    }

    AssessmentContext& m_ctx;
    DBComboBox* cmbJ0100A;
    DBComboBox* cmbJ0600A;
    DBComboBox* cmbJ0600B;
    DBComboBox* cmbJ0400;
    DBComboBox* cmbJ0300;
    DBComboBox* cmbJ0700;
    DBComboBox* cmbJ0850;
    QWidget* gbJ0850;
    DBCheckBox* chkJ0800Z;
    DBComboBox* cmbB0100;
    GatewayRule m_gateB0100;
    GatewayRule m_gateJ0200;
    GatewayRule m_gateJ0300;
    GatewayRule m_gateJ0700;
    GatewayRule m_gateJ1900;
    CheckGroupRule m_groupJ0800;
    CheckGroupRule m_groupJ1100;
    CheckGroupRule m_groupJ1550;
    TabExit m_exitJ0200;
    TabExit m_exitJ0100C;
    TabExit m_exitJ0600A;
};

}  // namespace

// Creates the section's rule object and binds its handlers by name. The loop at the end gives
// three names to edtJ1700Change, which needs no sender because its gate reads the answers afresh
// on each run.
void registerSectionJ(SectionSetup& setup)
{
    auto& j = setup.make<SectionJ>();
    setup.add(QStringLiteral("Page16Show"), j, &SectionJ::Page16Show);
    setup.add(QStringLiteral("edtJ0200Change"), j, &SectionJ::edtJ0200Change);
    setup.add(QStringLiteral("cmbJ0200Exit"), j, &SectionJ::cmbJ0200Exit);
    setup.add(QStringLiteral("cmbJ0100CExit"), j, &SectionJ::cmbJ0100CExit);
    setup.add(QStringLiteral("edtJ0300Change"), j, &SectionJ::edtJ0300Change);
    setup.add(QStringLiteral("edtJ0600AChange"), j, &SectionJ::edtJ0600AChange);
    setup.add(QStringLiteral("edtJ0600BChange"), j, &SectionJ::edtJ0600BChange);
    setup.add(QStringLiteral("cmbJ0600AExit"), j, &SectionJ::cmbJ0600AExit);
    setup.add(QStringLiteral("Page17Show"), j, &SectionJ::Page17Show);
    setup.add(QStringLiteral("edtJ0700Change"), j, &SectionJ::edtJ0700Change);
    setup.add(QStringLiteral("chkJ0800AClick"), j, &SectionJ::chkJ0800AClick);
    setup.add(QStringLiteral("chkJ0800ZClick"), j, &SectionJ::chkJ0800ZClick);
    setup.add(QStringLiteral("chkJ1100AClick"), j, &SectionJ::chkJ1100AClick);
    setup.add(QStringLiteral("chkJ1100ZClick"), j, &SectionJ::chkJ1100ZClick);
    setup.add(QStringLiteral("chkJ1550AClick"), j, &SectionJ::chkJ1550AClick);
    setup.add(QStringLiteral("chkJ1550ZClick"), j, &SectionJ::chkJ1550ZClick);
    setup.add(QStringLiteral("Page18Show"), j, &SectionJ::Page18Show);
    // The falls decision is also bound to J1900A-C, J2000, K0300 and K0310.
    for (const char* name : {"edtJ1700AChange", "edtJ1700BChange", "edtJ1700CChange"})
        setup.add(QString::fromLatin1(name), j, &SectionJ::edtJ1700Change);
}

/*
 * Decides which items of pages 3 to 5 are open and derives the BIMS score C0500 and the answer
 * C0600 that follows from it. B0100 is the widest switch, closing items as far as page 16; C0100
 * opens or closes the interview, and C0600 with C0500 and C0100 decides on the caregiver
 * assessment. The change handlers run the same gateways as the show handlers, so a page is brought
 * in line when it appears and after each change. Scores pass through ItemScores and are written to
 * the record by the context.
 */
#include "assessment/sections/Sections.h"

#include "assessment/rules/ItemScores.h"
#include "platform/controls/DBComboBox.h"

// The item rules of pages 3 to 5: hearing, speech and vision; the BIMS score and the caregiver assessment.

namespace {

// A comatose member (B0100 "1") answers nothing on pages 3 to 9.
const SkipList kSkipB0200_E1100 {
    QStringLiteral("skipB0200_E1100"),
    {// page 3
     QStringLiteral("cmbB0200"), QStringLiteral("cmbB0300"), QStringLiteral("cmbB0600"), QStringLiteral("cmbB0700"),
     QStringLiteral("chkB0799A"), QStringLiteral("chkB0799B"), QStringLiteral("chkB0799C"), QStringLiteral("chkB0799D"),
     QStringLiteral("chkB0799E"), QStringLiteral("chkB0799F"), QStringLiteral("chkB0799G"), QStringLiteral("chkB0799Z"),
     QStringLiteral("cmbB0800"), QStringLiteral("cmbB1000"), QStringLiteral("cmbB1200"),
     // page 4
     QStringLiteral("cmbC0100"), QStringLiteral("cmbC0200"), QStringLiteral("cmbC0300A"), QStringLiteral("cmbC0300B"),
     QStringLiteral("cmbC0300C"), QStringLiteral("cmbC0400A"), QStringLiteral("cmbC0400B"), QStringLiteral("cmbC0400C"),
     QStringLiteral("cmbC0500"),
     // page 5
     QStringLiteral("cmbC0600"), QStringLiteral("cmbC0700"), QStringLiteral("cmbC0800"), QStringLiteral("chkC0900A"),
     QStringLiteral("chkC0900B"), QStringLiteral("chkC0900C"), QStringLiteral("chkC0900D"), QStringLiteral("chkC0900Z"),
     QStringLiteral("cmbC1000"), QStringLiteral("cmbC1300A"), QStringLiteral("cmbC1300B"), QStringLiteral("cmbC1300C"),
     QStringLiteral("cmbC1300D"),
     // page 6
     QStringLiteral("cmbD0100"), QStringLiteral("cmbD0200A1"), QStringLiteral("cmbD0200B1"), QStringLiteral("cmbD0200C1"),
     QStringLiteral("cmbD0200d1"), QStringLiteral("cmbD0200E1"), QStringLiteral("cmbD0200F1"), QStringLiteral("cmbD0200G1"),
     QStringLiteral("cmbD0200H1"), QStringLiteral("cmbD0200I1"), QStringLiteral("cmbD0200A2"), QStringLiteral("cmbD0200B2"),
     QStringLiteral("cmbD0200C2"), QStringLiteral("cmbD0200D2"), QStringLiteral("cmbD0200e2"), QStringLiteral("cmbD0200F2"),
     QStringLiteral("cmbD0200G2"), QStringLiteral("cmbD0200H2"), QStringLiteral("cmbD0200i2"), QStringLiteral("edtD0300"),
     // page 7
     QStringLiteral("cmbD0500A1"), QStringLiteral("cmbD0500B1"), QStringLiteral("cmbD0500C1"), QStringLiteral("cmbD0500D1"),
     QStringLiteral("cmbD0500E1"), QStringLiteral("cmbD0500F1"), QStringLiteral("cmbD0500G1"), QStringLiteral("cmbD0500H1"),
     QStringLiteral("cmbD0500I1"), QStringLiteral("cmbD0500J1"), QStringLiteral("cmbD0500A2"), QStringLiteral("cmbD0500B2"),
     QStringLiteral("cmbD0500c2"), QStringLiteral("cmbd0500d2"), QStringLiteral("cmbd0500e2"), QStringLiteral("cmbd0500f2"),
     QStringLiteral("cmbd0500g2"), QStringLiteral("cmbd0500h2"), QStringLiteral("cmbd0500i2"), QStringLiteral("cmbd0500j2"),
     QStringLiteral("edtD0600"),
     // page 8
     QStringLiteral("chkE0100A"), QStringLiteral("chkE0100B"), QStringLiteral("chkE0100Z"), QStringLiteral("cmbE0200a"),
     QStringLiteral("cmbE0200B"), QStringLiteral("cmbE0200C"), QStringLiteral("cmbE0300"), QStringLiteral("cmbE0500A"),
     QStringLiteral("cmbE0500B"), QStringLiteral("cmbE0500C"), QStringLiteral("cmbE0600A"), QStringLiteral("cmbE0600B"),
     QStringLiteral("cmbE0600c"), QStringLiteral("cmbE0800"),
     // page 9
     QStringLiteral("cmbE0900"), QStringLiteral("cmbE1000A"), QStringLiteral("cmbE1000B"), QStringLiteral("cmbE1100")}};

// These three lists are joined with + inside kGateB0100. Constants of one source file are
// initialised in the order they are defined, so the lists have to stay above the gateway, or it
// would be built from lists that do not exist yet.
const QStringList kComatoseContainers {QStringLiteral("gbB0100_p3"), QStringLiteral("gbB0100_p4"), QStringLiteral("gbB0100_p5"),
                                       QStringLiteral("gbB0100_p6"), QStringLiteral("gbB0100_p7"), QStringLiteral("gbB0100_p8"),
                                       QStringLiteral("gbB0100_p9")};
const QStringList kJ0600 {QStringLiteral("cmbJ0600A"), QStringLiteral("cmbJ0600B")};
// E1000A/B are on the closing side of both rows of kGateB0100, so neither answer to B0100 opens
// them.
const QStringList kE1000 {QStringLiteral("cmbE1000A"), QStringLiteral("cmbE1000B")};

// J0600A/B are closed but not cleared here (page 16 clears them); E1000A/B
// stay closed after "0" until page 9 decides on E0900.
const Gateway kGateB0100 {QStringLiteral("cmbB0100"),
                          {{{QStringLiteral("1")}, {}, kComatoseContainers + kJ0600 + kE1000, {}, &kSkipB0200_E1100},
                           {{QStringLiteral("0")}, {}, kE1000, kComatoseContainers + kJ0600, nullptr}}};

// Only the answer "1" triggers this exit. Its target, page 10, is the first page after those the
// comatose answer closes, so pages 4 to 9 are passed over.
const ExitRule kExitB0100 {QStringLiteral("cmbB0100"), ExitRule::When::Answer, QStringLiteral("1"), {}, 10};

// Boxes A to G against Z; Z is also in the comatose skip list above, like the other seven.
const CheckGroup kGroupB0799 {{QStringLiteral("chkB0799A"), QStringLiteral("chkB0799B"), QStringLiteral("chkB0799C"),
                               QStringLiteral("chkB0799D"), QStringLiteral("chkB0799E"), QStringLiteral("chkB0799F"),
                               QStringLiteral("chkB0799G")},
                              QStringLiteral("chkB0799Z")};

// The seven interview items serve three purposes: the skip list below, the score and the
// constructor's lookup. Their order here is the order in which the values reach bimsScore. The
// list has to stay above kSkipC0200_C0600, which is built from it.
const QStringList kBimsItems {QStringLiteral("cmbC0200"),  QStringLiteral("cmbC0300A"), QStringLiteral("cmbC0300B"),
                              QStringLiteral("cmbC0300C"), QStringLiteral("cmbC0400A"), QStringLiteral("cmbC0400B"),
                              QStringLiteral("cmbC0400C")};

// The score C0500 and the answer C0600 are cleared with the items, so no result of an interview
// that did not take place is left behind.
const SkipList kSkipC0200_C0600 {QStringLiteral("skipC0200_C0600"),
                                 kBimsItems + QStringList {QStringLiteral("cmbC0500"), QStringLiteral("cmbC0600")}};

// Both boxes move together: gbC0100 holds the interview items with C0500, and gbC0100_2 holds
// C0600. A blank C0100 fits neither row.
const Gateway kGateC0100 {QStringLiteral("cmbC0100"),
                          {{{QStringLiteral("0")}, {}, {QStringLiteral("gbC0100"), QStringLiteral("gbC0100_2")}, {}, &kSkipC0200_C0600},
                           {{QStringLiteral("1")}, {}, {}, {QStringLiteral("gbC0100"), QStringLiteral("gbC0100_2")}, nullptr}}};

// The counterpart of kExitB0100 for C0100, with 0 where that rule has its page 10, so it names no
// page of its own.
const ExitRule kExitC0100 {QStringLiteral("cmbC0100"), ExitRule::When::Answer, QStringLiteral("0"), {}, 0};

// Cleared when the caregiver assessment is closed. The names mix combo boxes and check boxes, and
// the constructor expects all of them in gbC0600.
const SkipList kSkipC0700_C1000 {QStringLiteral("skipC0700_C1000"),
                                 {QStringLiteral("cmbC0700"), QStringLiteral("cmbC0800"), QStringLiteral("chkC0900A"),
                                  QStringLiteral("chkC0900B"), QStringLiteral("chkC0900C"), QStringLiteral("chkC0900D"),
                                  QStringLiteral("chkC0900Z"), QStringLiteral("cmbC1000")}};

// Looks the control up by name at each call, so the gateway conditions, which are built before any
// form exists, need no stored pointer. Section D has its own copy; the unnamed namespace keeps the
// two apart at link time.
QString shown(const AssessmentContext& c, const QString& control) { return AssessmentContext::answer(c.widget(control)); }

// The caregiver assessment is open when C0600 asks for it, or no interview took place.
const Gateway kGateC0600 {
    {},
    {{{},
      [](const AssessmentContext& c) {
          // The order is C0600, C0500, C0100. All three are strings, so the compiler would not
          // notice two of them swapped. When this is false, the second row closes gbC0600 with its
          // skip list.
          return ItemScores::caregiverAssessmentOpen(shown(c, QStringLiteral("cmbC0600")), shown(c, QStringLiteral("cmbC0500")),
                                                     shown(c, QStringLiteral("cmbC0100")));
      },
      {},
      {QStringLiteral("gbC0600")},
      nullptr},
     {{}, [](const AssessmentContext&) { return true; }, {QStringLiteral("gbC0600")}, {}, &kSkipC0700_C1000}}};

const CheckGroup kGroupC0900 {{QStringLiteral("chkC0900A"), QStringLiteral("chkC0900B"), QStringLiteral("chkC0900C"),
                               QStringLiteral("chkC0900D")},
                              QStringLiteral("chkC0900Z")};

class SectionBC final : public SectionRules {
public:
    // The rule objects take the context and a constant, not other members, so they do not depend
    // on the order in which the members are initialised.
    explicit SectionBC(AssessmentContext& context)
        : m_ctx(context)
        , cmbB0100(context.controlIn<DBComboBox>(QStringLiteral("cmbB0100"), QStringLiteral("PanelPage3")))
        , cmbC0100(context.controlIn<DBComboBox>(QStringLiteral("cmbC0100"), QStringLiteral("gbB0100_p4")))
        , cmbC0500(context.controlIn<DBComboBox>(QStringLiteral("cmbC0500"), QStringLiteral("gbC0100")))
        , m_bimsItems(context.widgets(kBimsItems))
        , m_gateB0100(context, kGateB0100)
        , m_exitB0100(context, kExitB0100)
        , m_groupB0799(context, kGroupB0799)
        , m_gateC0100(context, kGateC0100)
        , m_exitC0100(context, kExitC0100)
        , m_gateC0600(context, kGateC0600)
        , m_groupC0900(context, kGroupC0900)
    {
        context.controlIn<DBComboBox>(QStringLiteral("cmbC0600"), QStringLiteral("gbC0100_2"));
        for (const QString& item : kBimsItems)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbC0100"));
        // Looked up as plain QWidget because the list holds both combo boxes and check boxes.
        for (const QString& item : kSkipC0700_C1000.controls)
            context.controlIn<QWidget>(item, QStringLiteral("gbC0600"));
    }

    void Page3Show()
    {
        m_ctx.focus(cmbB0100);
        // The gateway also runs when the page appears, so the containers fit the answer already
        // shown even if the user does not touch B0100.
        m_gateB0100.run();
    }
    void edtB0100Change() { m_gateB0100.run(); }
    // The exit rule receives the call because it depends on how the control was left, not on the
    // answer alone.
    void cmbB0100Exit(HandlerCall& call) { m_exitB0100.run(call); }
    void chkB0799AClick(QWidget* sender) { m_groupB0799.memberClicked(sender); }
    void chkB0799ZClick() { m_groupB0799.noneClicked(); }

    void Page4Show()
    {
        m_gateC0100.run();
        m_ctx.focus(cmbC0100);
    }
    void edtC0100Change() { m_gateC0100.run(); }
    void cmbC0100Exit(HandlerCall& call) { m_exitC0100.run(call); }

    // The BIMS summary score; an unanswered interview leaves C0500 null.
    void edtC0200_C0400CChange()
    {
        // bimsScore reports no score as an empty string. It is turned into a null value, since an
        // empty string would otherwise be written as text.
        const QString score = ItemScores::bimsScore(m_ctx.readScore(m_bimsItems));
        m_ctx.write({{QStringLiteral("C0500"), score.isEmpty() ? QVariant() : QVariant(score)}});
    }

    void cmbC0500Change()
    {
        // The result is written as it comes, without the turn to null that Page5Show makes.
        // Page5Show also uses another function, so C0600 is derived by two separate rules that
        // have to be changed with each other in mind.
        m_ctx.write({{QStringLiteral("C0600"), ItemScores::c0600ForPickedScore(AssessmentContext::answer(cmbC0500))}});
    }

    void Page5Show()
    {
        // After a "0" the interview was skipped and C0600 cleared, so the group is opened directly
        // and C0600 is not written. Every other answer, a blank too, goes to the branch that
        // derives C0600 from C0500.
        if (AssessmentContext::answer(cmbC0100) == QLatin1String("0")) {
            AssessmentContext::setEnabled(m_ctx.widgets({QStringLiteral("gbC0600")}), true);
        } else {
            const QString c0600 = ItemScores::c0600OnPage5(AssessmentContext::answer(cmbC0500));
            // This write has to come before the gateway below, whose first condition reads C0600.
            m_ctx.write({{QStringLiteral("C0600"), c0600.isEmpty() ? QVariant() : QVariant(c0600)}});
        }
        // The gateway runs only for B0100 "0". With "1" or no answer the caregiver group is left
        // to the state the comatose rule and the branch above gave it.
        if (AssessmentContext::answer(cmbB0100) == QLatin1String("0"))
            edtC0600Change();
    }

    void edtC0600Change() { m_gateC0600.run(); }
    void chkC0900AClick(QWidget* sender) { m_groupC0900.memberClicked(sender); }
    void chkC0900ZClick() { m_groupC0900.noneClicked(); }

private:
    AssessmentContext& m_ctx;
    DBComboBox* cmbB0100;
    DBComboBox* cmbC0100;
    DBComboBox* cmbC0500;
    QList<QWidget*> m_bimsItems;
    GatewayRule m_gateB0100;
    TabExit m_exitB0100;
    CheckGroupRule m_groupB0799;
    GatewayRule m_gateC0100;
    TabExit m_exitC0100;
    GatewayRule m_gateC0600;
    CheckGroupRule m_groupC0900;
};

}  // namespace

// Handlers come in three forms here: without an argument, with the HandlerCall for exits, and with
// the sender for the check groups. A group registers one name for its members, that of box A, and
// one for Z.
void registerSectionBC(SectionSetup& setup)
{
    auto& bc = setup.make<SectionBC>();
    setup.add(QStringLiteral("Page3Show"), bc, &SectionBC::Page3Show);
    setup.add(QStringLiteral("edtB0100Change"), bc, &SectionBC::edtB0100Change);
    setup.add(QStringLiteral("cmbB0100Exit"), bc, &SectionBC::cmbB0100Exit);
    setup.add(QStringLiteral("chkB0799AClick"), bc, &SectionBC::chkB0799AClick);
    setup.add(QStringLiteral("chkB0799ZClick"), bc, &SectionBC::chkB0799ZClick);
    setup.add(QStringLiteral("Page4Show"), bc, &SectionBC::Page4Show);
    setup.add(QStringLiteral("edtC0100Change"), bc, &SectionBC::edtC0100Change);
    setup.add(QStringLiteral("cmbC0100Exit"), bc, &SectionBC::cmbC0100Exit);
    setup.add(QStringLiteral("edtC0200_C0400CChange"), bc, &SectionBC::edtC0200_C0400CChange);
    setup.add(QStringLiteral("cmbC0500Change"), bc, &SectionBC::cmbC0500Change);
    setup.add(QStringLiteral("Page5Show"), bc, &SectionBC::Page5Show);
    setup.add(QStringLiteral("edtC0600Change"), bc, &SectionBC::edtC0600Change);
    setup.add(QStringLiteral("chkC0900AClick"), bc, &SectionBC::chkC0900AClick);
    setup.add(QStringLiteral("chkC0900ZClick"), bc, &SectionBC::chkC0900ZClick);
}

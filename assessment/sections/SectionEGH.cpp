/*
 * Applies the answer rules for behaviour, functional status, bladder and bowel: it derives E0300
 * from the three E0200 answers, opens and closes the items that depend on an earlier answer, and
 * passes check box clicks to their group rules. The tables at the top say what an answer opens,
 * closes or skips, and the rule objects held by SectionEGH run them when a page is shown or an
 * item changes. All of them work through one shared AssessmentContext. The class is local to this
 * source, so its methods are reached through the names bound in registerSectionEGH.
 */
#include "assessment/sections/Sections.h"

#include "assessment/rules/ItemScores.h"
#include "platform/controls/DBComboBox.h"

// The item rules of pages 8 to 12: behaviour, functional status, bladder and bowel.

namespace {

const CheckGroup kGroupE0100 {{QStringLiteral("chkE0100A"), QStringLiteral("chkE0100B")}, QStringLiteral("chkE0100Z")};

// The impact of behavioural symptoms, asked only when E0300 is "1".
const QStringList kImpactItems {QStringLiteral("cmbE0500A"), QStringLiteral("cmbE0500B"), QStringLiteral("cmbE0500C"),
                                QStringLiteral("cmbE0600A"), QStringLiteral("cmbE0600B"), QStringLiteral("cmbE0600c")};
// The tables below copy kImpactItems and kImpactGroup while they are being initialised. Globals of
// one source file are initialised from top to bottom, so both must stay defined above the tables
// that use them.
const SkipList kSkipE0300_E0500 {QStringLiteral("skipE0300_E0500"), kImpactItems};
const QString kImpactGroup = QStringLiteral("gbE0500_E0600");

// A case lists, in this order, the answers it matches, a condition, the controls to close, the
// controls to open and the skip to run. "0" closes the group with its six items and "1" opens the
// same seven controls. There is no catch-all, so a blank E0300 matches neither case.
const Gateway kGateE0300 {QStringLiteral("cmbE0300"),
                          {{{QStringLiteral("0")}, {}, QStringList {kImpactGroup} + kImpactItems, {}, &kSkipE0300_E0500},
                           {{QStringLiteral("1")}, {}, {}, QStringList {kImpactGroup} + kImpactItems, nullptr}}};

const SkipList kSkipE1000 {QStringLiteral("skipE1000"), {QStringLiteral("cmbE1000A"), QStringLiteral("cmbE1000B")}};

// The second case has no answers but a condition that is true for everything, so a blank E0900
// opens gbE1000 like any answer other than "0". It has to stay last, or it would take "0" as well.
const Gateway kGateE0900 {QStringLiteral("cmbE0900"),
                          {{{QStringLiteral("0")}, {}, {QStringLiteral("gbE1000")}, {}, &kSkipE1000},
                           {{}, [](const AssessmentContext&) { return true; }, {}, {QStringLiteral("gbE1000")}, nullptr}}};

const SkipList kSkipG0900 {QStringLiteral("skipG0900"), {QStringLiteral("cmbG0900A"), QStringLiteral("cmbG0900B")}};

// G0900 is answered only for an assessment of type "01" (the stored field).
const Gateway kGateG0900 {
    {},
    {{{}, [](const AssessmentContext& c) { return c.fieldText(QStringLiteral("A0310A")) == QLatin1String("01"); }, {},
      {QStringLiteral("gbG0900")}, nullptr},
     {{}, [](const AssessmentContext&) { return true; }, {QStringLiteral("gbG0900")}, {}, &kSkipG0900}}};

// Takes effect when cmbG0900B is closed, which is the state that kGateG0900 brings about by
// closing gbG0900 for an A0310A other than "01".
const ExitRule kExitG0600Z {QStringLiteral("chkG0600Z"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbG0900B"), 0};

const CheckGroup kGroupG0600 {{QStringLiteral("chkG0600A"), QStringLiteral("chkG0600B"), QStringLiteral("chkG0600C"),
                               QStringLiteral("chkG0600D")},
                              QStringLiteral("chkG0600Z")};
const CheckGroup kGroupH0100 {{QStringLiteral("chkH0100A"), QStringLiteral("chkH0100B"), QStringLiteral("chkH0100C"),
                               QStringLiteral("chkH0100D")},
                              QStringLiteral("chkH0100Z")};

class SectionEGH final : public SectionRules {
public:
    explicit SectionEGH(AssessmentContext& context)
        : m_ctx(context)
        , cmbB0100(context.controlIn<DBComboBox>(QStringLiteral("cmbB0100"), QStringLiteral("PanelPage3")))
        , cmbE0200a(context.controlIn<DBComboBox>(QStringLiteral("cmbE0200a"), QStringLiteral("gbB0100_p8")))
        , cmbE0200B(context.controlIn<DBComboBox>(QStringLiteral("cmbE0200B"), QStringLiteral("gbB0100_p8")))
        , cmbE0200C(context.controlIn<DBComboBox>(QStringLiteral("cmbE0200C"), QStringLiteral("gbB0100_p8")))
        , cmbE0300(context.controlIn<DBComboBox>(QStringLiteral("cmbE0300"), QStringLiteral("gbB0100_p8")))
        , cmbG0110A1(context.controlIn<DBComboBox>(QStringLiteral("cmbG0110A1"), QStringLiteral("PanelPage10")))
        , cmbG0120A(context.controlIn<DBComboBox>(QStringLiteral("cmbG0120A"), QStringLiteral("PanelPage11")))
        , m_impact(context.widgets(QStringList {kImpactGroup} + kImpactItems))
        , m_impactGroup(context.widget(kImpactGroup))
        , m_e1000(context.widgets(kSkipE1000.controls))
        , m_groupE0100(context, kGroupE0100)
        , m_gateE0300(context, kGateE0300)
        , m_skipE0300_E0500(context, kSkipE0300_E0500)
        , m_gateE0900(context, kGateE0900)
        , m_gateG0900(context, kGateG0900)
        , m_exitG0600Z(context, kExitG0600Z)
        , m_groupG0600(context, kGroupG0600)
        , m_groupH0100(context, kGroupH0100)
    {
        for (const QString& item : kImpactItems)
            context.controlIn<DBComboBox>(item, kImpactGroup);
        for (const QString& item : kSkipE1000.controls)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbE1000"));
        for (const QString& item : kSkipG0900.controls)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbG0900"));
    }

    void Page8Show()
    {
        const QVariant answered = ItemScores::e0300Answered(AssessmentContext::answer(cmbE0200a), AssessmentContext::answer(cmbE0200B),
                                                            AssessmentContext::answer(cmbE0200C));
        // A null result means that the three answers settle nothing; the E0300 already there is
        // then left as it is.
        if (!answered.isNull())
            m_ctx.write({{QStringLiteral("E0300"), answered}});
        const bool noSymptoms = AssessmentContext::answer(cmbE0300) == QLatin1String("0");
        // cmbE0300 is in this list too, but the flag it gets here lasts only until the comatose
        // check below. With E0300 "0" and B0100 "0" the combo box ends open, so the answer can
        // still be changed, while the group and its six items end closed.
        AssessmentContext::setEnabled(m_impact + QList<QWidget*> {cmbE0300}, !noSymptoms);
        if (noSymptoms)
            m_skipE0300_E0500.run();
        // A comatose member: the impact group and E0300 close; the six items keep their own flags.
        // The group opens only with its items, so its texts never look usable while the items are not.
        const bool comatose = AssessmentContext::answer(cmbB0100) == QLatin1String("1");
        cmbE0300->setEnabled(!comatose);
        m_impactGroup->setEnabled(!comatose && !noSymptoms);
    }

    // E0300 shows what the changed item suggests; the field takes it with the next post.
    void cmbE0200aChange() { showE0300(cmbE0200a, cmbE0200B, cmbE0200C); }
    void cmbE0200BChange() { showE0300(cmbE0200B, cmbE0200a, cmbE0200C); }
    void cmbE0200CChange() { showE0300(cmbE0200C, cmbE0200a, cmbE0200B); }
    // The change handlers only show a suggested E0300. Leaving the last of the three items runs
    // the E0300 decision, so that the impact items follow it.
    void cmbE0200CExit() { edtE0300Change(); }

    // "0" is posted without editing again.
    void edtE0300Change()
    {
        // run() gives the position of the matching case in kGateE0300, so 0 stands for the case of
        // answer "0".
        if (m_gateE0300.run() == 0)
            m_ctx.write({{QStringLiteral("E0300"), QStringLiteral("0")}}, AssessmentContext::AfterPost::Stay);
    }

    void chkE0100AClick(QWidget* sender) { m_groupE0100.memberClicked(sender); }
    void chkE0100ZClick() { m_groupE0100.noneClicked(); }

    void Page9Show() { edtE0900Change(); }
    // E1000A/B keep their own flags open; a closed gbE1000 is what holds them.
    void edtE0900Change()
    {
        m_gateE0900.run();
        // Has to follow the gate, so that both flags end open whatever the gate and its skip did
        // to them. With E0900 "0" the items are then unusable only through their closed parent
        // box, as Qt disables the children of a disabled widget.
        AssessmentContext::setEnabled(m_e1000, true);
    }

    void Page10Show() { m_ctx.focus(cmbG0110A1); }
    void Page11Show()
    {
        // This gate reads the stored field A0310A, not a control, and runs at no other point of
        // this class. A changed A0310A therefore shows its effect here when page 11 is shown
        // again.
        m_gateG0900.run();
        m_ctx.focus(cmbG0120A);
    }

    void chkG0600AClick(QWidget* sender) { m_groupG0600.memberClicked(sender); }
    void chkG0600ZClick() { m_groupG0600.noneClicked(); }
    void chkG0600ZExit(HandlerCall& call) { m_exitG0600Z.run(call); }
    void chkH0100AClick(QWidget* sender) { m_groupH0100.memberClicked(sender); }
    void chkH0100ZClick() { m_groupH0100.noneClicked(); }

private:
    // The item just changed has to be passed first and the two others after it, because e0300Shown
    // receives them in these roles.
    void showE0300(const QWidget* own, const QWidget* other1, const QWidget* other2)
    {
        m_ctx.showText(cmbE0300, ItemScores::e0300Shown(AssessmentContext::answer(own), AssessmentContext::answer(other1),
                                                         AssessmentContext::answer(other2)));
    }

    // Held by reference, so the context has to outlive this object, as do the controls behind the
    // raw pointers.
    AssessmentContext& m_ctx;
    DBComboBox* cmbB0100;
    DBComboBox* cmbE0200a;
    DBComboBox* cmbE0200B;
    DBComboBox* cmbE0200C;
    DBComboBox* cmbE0300;
    DBComboBox* cmbG0110A1;
    DBComboBox* cmbG0120A;
    QList<QWidget*> m_impact;  // the group box and its six items
    QWidget* m_impactGroup;
    QList<QWidget*> m_e1000;
    CheckGroupRule m_groupE0100;
    GatewayRule m_gateE0300;
    SkipRoutine m_skipE0300_E0500;
    GatewayRule m_gateE0900;
    GatewayRule m_gateG0900;
    TabExit m_exitG0600Z;
    CheckGroupRule m_groupG0600;
    CheckGroupRule m_groupH0100;
};

}  // namespace

// Creates the rule object and binds its methods to handler names. The names are plain strings, so
// the compiler does not notice a misspelt one. Methods with no argument, with the sender or with a
// HandlerCall are all added the same way.
void registerSectionEGH(SectionSetup& setup)
{
    auto& egh = setup.make<SectionEGH>();
    setup.add(QStringLiteral("Page8Show"), egh, &SectionEGH::Page8Show);
    setup.add(QStringLiteral("cmbE0200aChange"), egh, &SectionEGH::cmbE0200aChange);
    setup.add(QStringLiteral("cmbE0200BChange"), egh, &SectionEGH::cmbE0200BChange);
    setup.add(QStringLiteral("cmbE0200CChange"), egh, &SectionEGH::cmbE0200CChange);
    setup.add(QStringLiteral("cmbE0200CExit"), egh, &SectionEGH::cmbE0200CExit);
    setup.add(QStringLiteral("edtE0300Change"), egh, &SectionEGH::edtE0300Change);
    setup.add(QStringLiteral("chkE0100AClick"), egh, &SectionEGH::chkE0100AClick);
    setup.add(QStringLiteral("chkE0100ZClick"), egh, &SectionEGH::chkE0100ZClick);
    setup.add(QStringLiteral("Page9Show"), egh, &SectionEGH::Page9Show);
    setup.add(QStringLiteral("edtE0900Change"), egh, &SectionEGH::edtE0900Change);
    setup.add(QStringLiteral("Page10Show"), egh, &SectionEGH::Page10Show);
    setup.add(QStringLiteral("Page11Show"), egh, &SectionEGH::Page11Show);
    setup.add(QStringLiteral("chkG0600AClick"), egh, &SectionEGH::chkG0600AClick);
    setup.add(QStringLiteral("chkG0600ZClick"), egh, &SectionEGH::chkG0600ZClick);
    setup.add(QStringLiteral("chkG0600ZExit"), egh, &SectionEGH::chkG0600ZExit);
    setup.add(QStringLiteral("chkH0100AClick"), egh, &SectionEGH::chkH0100AClick);
    setup.add(QStringLiteral("chkH0100ZClick"), egh, &SectionEGH::chkH0100ZClick);
}

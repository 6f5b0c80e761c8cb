#include "assessment/sections/Sections.h"

#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"

// Sections P, Q and Z, pages 28 and 29: restraints and alarms,
// participation in the assessment, and the date it was completed.

namespace {

const SkipList kSkipQ0300 {QStringLiteral("skipQ0300"), {QStringLiteral("cmbQ0300A"), QStringLiteral("cmbQ0300B")}};

// Q0300 is answered only for an assessment of type "01" (the field, not the list on page 1).
const Gateway kGateQ0300 {
    {},
    {
        {{}, [](const AssessmentContext& c) { return c.fieldText(QStringLiteral("A0310A")) == QLatin1String("01"); }, {},
         {QStringLiteral("gbQ0300")}, nullptr},
        {{}, [](const AssessmentContext&) { return true; }, {QStringLiteral("gbQ0300")}, {}, &kSkipQ0300},
    }};

// Leaving Q0100C by Tab passes over a closed Q0300 to page 30.
const ExitRule kExitQ0100C {QStringLiteral("cmbQ0100C"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbQ0300B"), 0};

class SectionPQZ final : public SectionRules {
public:
    explicit SectionPQZ(AssessmentContext& context)
        : m_ctx(context)
        , cmbP0100A(context.controlIn<DBComboBox>(QStringLiteral("cmbP0100A"), QStringLiteral("PanelPage28")))
        , edtA2300(context.controlIn<DBDateEdit>(QStringLiteral("edtA2300"), QStringLiteral("PanelPage2")))
        , dateZ0500B(context.controlIn<DBDateEdit>(QStringLiteral("dateZ0500B"), QStringLiteral("PanelPage29")))
        , m_gateQ0300(context, kGateQ0300)
        , m_exitQ0100C(context, kExitQ0100C)
    {
        for (const QString& item : kSkipQ0300.controls)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbQ0300"));
        context.controlIn<DBComboBox>(QStringLiteral("cmbQ0100C"), QStringLiteral("PanelPage29"));
    }

    void Page28Show()
    {
        m_ctx.focus(cmbP0100A);
        m_gateQ0300.run();
    }

    // The completion date shows the assessment reference date; it reaches the column with the next post.
    void Page29Show() { m_ctx.showText(dateZ0500B, edtA2300->text()); }

    void cmbQ0100CExit(HandlerCall& call) { m_exitQ0100C.run(call); }

private:
    AssessmentContext& m_ctx;
    DBComboBox* cmbP0100A;
    DBDateEdit* edtA2300;
    DBDateEdit* dateZ0500B;
    GatewayRule m_gateQ0300;
    TabExit m_exitQ0100C;
};

}  // namespace

void registerSectionPQZ(SectionSetup& setup)
{
    auto& pqz = setup.make<SectionPQZ>();
    setup.add(QStringLiteral("Page28Show"), pqz, &SectionPQZ::Page28Show);
    setup.add(QStringLiteral("Page29Show"), pqz, &SectionPQZ::Page29Show);
    setup.add(QStringLiteral("cmbQ0100CExit"), pqz, &SectionPQZ::cmbQ0100CExit);
}

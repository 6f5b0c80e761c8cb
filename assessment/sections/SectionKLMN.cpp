/*
 * Enables, clears or stores answers that depend on other answers as pages are shown and controls
 * are clicked, changed or left. The constants describe check groups, gateways, skip lists and an
 * exit as data. SectionKLMN resolves the control names once, in its constructor, and hands each
 * description to a rule object, so many handlers just forward to one. The weight's dash, the K0700
 * gate and the choice of starting focus are written out in the class instead. registerSectionKLMN
 * makes the one instance and ties handler names to its methods.
 */
#include "assessment/sections/Sections.h"

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"

#include <QLineEdit>

// The item rules of pages 19 to 23: nutrition, dental, skin and medications.

namespace {

// The catch-all condition of kGateN0300. It holds for an answer of 0 too, so it belongs only after
// the case that names 0.
bool always(const AssessmentContext&) { return true; }

// In each group the braces hold the members, whose clicks go to memberClicked; the separate last
// name is the box whose click goes to noneClicked.
const CheckGroup kGroupK0100 {names({"chkK0100A", "chkK0100B", "chkK0100C", "chkK0100D"}), QStringLiteral("chkK0100Z")};
const CheckGroup kGroupK0510 {names({"chkK0510A", "chkK0510B", "chkK0510C", "chkK0510D"}), QStringLiteral("chkK0510Z")};
// This group's last box has no chk prefix, and its handler is registered as L0200ZClick to match.
// Controls are found by name, so keep the odd spelling.
const CheckGroup kGroupL0200 {names({"chkL0200A", "chkL0200B", "chkL0200C", "chkL0200D", "chkL0200E", "chkL0200F", "chkL0200G"}),
                              QStringLiteral("L0200Z")};
const CheckGroup kGroupM0100 {names({"chkM0100A", "chkM0100B", "chkM0100C"}), QStringLiteral("chkM0100Z")};
const CheckGroup kGroupM1040 {names({"chkM1040A", "chkM1040B", "chkM1040C", "chkM1040D", "chkM1040E", "chkM1040F", "chkM1040G",
                                     "chkM1040H"}),
                              QStringLiteral("chkM1040Z")};
const CheckGroup kGroupM1200 {names({"chkM1200A", "chkM1200B", "chkM1200C", "chkM1200D", "chkM1200E", "chkM1200F", "chkM1200G",
                                     "chkM1200H", "chkM1200I"}),
                              QStringLiteral("chkM1200Z")};

// K0710 is answered only for parenteral or tube feeding.
const QStringList kK0700Items = names({"cmbK0700A", "cmbK0700B"});

// Its name reaches M0700, but only the M0300 stages have controls.
const SkipList kSkipM0300_M0700 {QStringLiteral("skipM0300_M0700"),
                                 names({"edtM0300A", "edtM0300B", "edtM0300C", "edtM0300D", "edtM0300E", "edtM0300F", "edtM0300G"})};
// Answer 0 closes gbM0300 and brings in the skip list; answer 1 opens the box and skips nothing. A
// blank answer matches neither case, unlike in kGateN0300, which has a catch-all.
const Gateway kGateM0210 {QStringLiteral("cmbM0210"),
                          {{{QStringLiteral("0")}, {}, {QStringLiteral("gbM0300")}, {}, &kSkipM0300_M0700},
                           {{QStringLiteral("1")}, {}, {}, {QStringLiteral("gbM0300")}, nullptr}}};
// Tests for the same answer 0 that closes gbM0300 in kGateM0210, so change the two together.
const ExitRule kExitM0210 {QStringLiteral("cmbM0210"), ExitRule::When::Answer, QStringLiteral("0"), {}, 0};

// No injections, no insulin; any other answer, none included, opens N0350.
const QStringList kN0350 = names({"gbN0350", "cmbN0350A", "cmbN0350B"});
// Lists only the two combos. The frame gbN0350 is in kN0350 to be enabled and disabled, but it
// holds no answer to skip.
const SkipList kSkipN0350 {QStringLiteral("skipN0350"), names({"cmbN0350A", "cmbN0350B"})};
const Gateway kGateN0300 {QStringLiteral("cmbN0300"),
                          {{{QStringLiteral("0")}, {}, kN0350, {}, &kSkipN0350}, {{}, always, {}, kN0350, nullptr}}};

// Stage counts that send page 22's focus past M1030 when any is above 0.
const QStringList kStagesBeforeM1030 = names({"edtM0300C", "edtM0300D", "edtM0300F"});

// The weight's "unable to assess" dash, and how the integer column keeps it.
const QString kWeightDash = QStringLiteral("-");
const QString kWeightDashStored = QStringLiteral("-2");

// Holds the context by reference and the controls as plain pointers it does not own, so both must
// outlive it.
class SectionKLMN final : public SectionRules {
public:
    explicit SectionKLMN(AssessmentContext& context)
        : m_ctx(context)
        , Edit1(context.controlIn<QLineEdit>(QStringLiteral("Edit1"), QStringLiteral("PanelPage19")))
        , edtK0200B(context.controlIn<DBEdit>(QStringLiteral("edtK0200B"), QStringLiteral("PanelPage19")))
        , chkK0510A(context.controlIn<DBCheckBox>(QStringLiteral("chkK0510A"), QStringLiteral("PanelPage19")))
        , chkK0510B(context.controlIn<DBCheckBox>(QStringLiteral("chkK0510B"), QStringLiteral("PanelPage19")))
        , gbK0700(context.controlIn<QWidget>(QStringLiteral("gbK0700"), QStringLiteral("PanelPage19")))
        , cmbK0310(context.controlIn<DBComboBox>(QStringLiteral("cmbK0310"), QStringLiteral("PanelPage19")))
        , chkM0100A(context.controlIn<DBCheckBox>(QStringLiteral("chkM0100A"), QStringLiteral("PanelPage21")))
        , edtM1030(context.controlIn<DBEdit>(QStringLiteral("edtM1030"), QStringLiteral("PanelPage22")))
        , chkM1200A(context.controlIn<DBCheckBox>(QStringLiteral("chkM1200A"), QStringLiteral("PanelPage23")))
        , cmbN0300(context.controlIn<DBComboBox>(QStringLiteral("cmbN0300"), QStringLiteral("PanelPage23")))
        , m_k0700(context.widgets(kK0700Items))
        , m_n0350(context.widgets(kN0350))
        , m_stagesBeforeM1030(context.widgets(kStagesBeforeM1030))
        , m_groupK0100(context, kGroupK0100)
        , m_groupK0510(context, kGroupK0510)
        , m_groupL0200(context, kGroupL0200)
        , m_groupM0100(context, kGroupM0100)
        , m_groupM1040(context, kGroupM1040)
        , m_groupM1200(context, kGroupM1200)
        , m_gateM0210(context, kGateM0210)
        , m_exitM0210(context, kExitM0210)
        , m_gateN0300(context, kGateN0300)
    {
        // The returned pointer is dropped; the call states the type and box expected of each
        // combo, which the plain widget list does not. The box matters because closeK0700 disables
        // only gbK0700, and Qt then disables what lies inside it.
        for (const QString& item : kK0700Items)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbK0700"));
        // kGateM0210 names only the box, so these edits must lie in it to be closed along with it.
        for (const QString& item : kSkipM0300_M0700.controls)
            context.controlIn<DBEdit>(item, QStringLiteral("gbM0300"));
        for (const QString& item : kSkipN0350.controls)
            context.controlIn<DBComboBox>(item, QStringLiteral("gbN0350"));
    }

    // Edit1 is a plain edit, so the weight is copied into it from edtK0200B on each show and
    // written back by Edit1Exit.
    void Page19Show()
    {
        const QString weight = edtK0200B->text();
        // A stored "-2" shows as "-", while "150" or an empty text is shown unchanged.
        Edit1->setText(weight == kWeightDashStored ? kWeightDash : weight);
        if (!k0700Applies()) {
            closeK0700();
            // closeK0700 resets only the controls, so the two fields are emptied here with null
            // values.
            m_ctx.write({{QStringLiteral("K0700A"), QVariant()}, {QStringLiteral("K0700B"), QVariant()}});
        } else {
            gbK0700->setEnabled(true);
        }
        m_ctx.focus(cmbK0310);
    }

    // The dash is stored as -2; a weight that is no whole number is refused where it was typed.
    void Edit1Exit()
    {
        const QString typed = Edit1->text();
        QString stored = typed;
        // The dash must be tested before the parse, since "-" alone is no integer and would be
        // refused.
        if (typed == kWeightDash) {
            // The parsed number is only a check; the text itself is stored. "150" is written as
            // typed, "15x" brings the message, and an empty text skips the check and is written
            // empty.
            stored = kWeightDashStored;
        } else if (int weight = 0; !typed.isEmpty() && !RuleMath::parseInteger(typed, &weight)) {
            m_ctx.message(QStringLiteral("Please enter a valid integer."));
            m_ctx.returnTo(Edit1);
            // Leaving here skips the write, so a refused text never replaces the stored weight.
            return;
        }
        m_ctx.write({{QStringLiteral("K0200B"), stored}});
    }

    // A and B also decide whether K0710 is asked; the gate writes no field.
    void chkK0510ABClick(QWidget* sender)
    {
        // With A checked and B not, the box stays open; once both are off, it closes and its
        // combos are reset.
        if (k0700Applies())
            gbK0700->setEnabled(true);
        else
            closeK0700();
        m_groupK0510.memberClicked(sender);
    }
    // Leaves the K0700 gate alone, because k0700Applies reads only A and B.
    void chkK0510CClick(QWidget* sender) { m_groupK0510.memberClicked(sender); }
    void chkK0510ZClick() { m_groupK0510.noneClicked(); }
    // The sender tells the group which member was clicked, so a handler named after one box can
    // serve several.
    void chkK0100AClick(QWidget* sender) { m_groupK0100.memberClicked(sender); }
    void chkK0100ZClick() { m_groupK0100.noneClicked(); }
    void chkL0200AClick(QWidget* sender) { m_groupL0200.memberClicked(sender); }
    void L0200ZClick() { m_groupL0200.noneClicked(); }
    void chkM0100AClick(QWidget* sender) { m_groupM0100.memberClicked(sender); }
    void chkM0100ZClick() { m_groupM0100.noneClicked(); }
    void chkM1040AClick(QWidget* sender) { m_groupM1040.memberClicked(sender); }
    void chkM1040ZClick() { m_groupM1040.noneClicked(); }
    void chkM1200AClick(QWidget* sender) { m_groupM1200.memberClicked(sender); }
    void chkM1200ZClick() { m_groupM1200.noneClicked(); }

    void Page21Show()
    {
        m_ctx.focus(chkM0100A);
        // Runs the same gate as a change of the answer, so the M0300 box fits the answer already
        // there when the page opens.
        m_gateM0210.run();
    }
    void edtM0210Change() { m_gateM0210.run(); }
    void cmbM0210Exit(HandlerCall& call) { m_exitM0210.run(call); }

    // No stage 3, 4 or unstageable ulcer: the page starts at M1030. A count that is no number counts 0.
    void Page22Show()
    {
        // The first count above 0 ends the method with the focus untouched. With C "0", D empty
        // and F "2", the loop returns at F; with all three at 0 or empty, it runs out and M1030
        // gets the focus.
        for (const QWidget* stage : std::as_const(m_stagesBeforeM1030)) {
            int count = 0;
            if (RuleMath::parseInteger(AssessmentContext::answer(stage), &count) && count > 0)
                return;
        }
        m_ctx.focus(edtM1030);
    }

    // Does not run m_gateN0300, whose 0 case carries a skip list. The test must still agree with
    // that gate: only "0" closes N0350, and a blank answer leaves it open.
    void Page23Show()
    {
        m_ctx.focus(chkM1200A);
        // Only the usable items are derived again here; nothing is cleared.
        AssessmentContext::setEnabled(m_n0350, AssessmentContext::answer(cmbN0300) != QLatin1String("0"));
    }
    // The name says edt, but the gate reads the combo cmbN0300.
    void edtN0300Change() { m_gateN0300.run(); }

private:
    // Either box is enough. Page19Show and chkK0510ABClick both ask here, so the condition is kept
    // in one place.
    bool k0700Applies() const { return AssessmentContext::isChecked(chkK0510A) || AssessmentContext::isChecked(chkK0510B); }

    // Writes no field itself; a caller that must also empty the stored answers does so, as
    // Page19Show does.
    void closeK0700()
    {
        gbK0700->setEnabled(false);
        for (QWidget* item : std::as_const(m_k0700))
            m_ctx.reset(item);
    }

    // Members are initialised in the order declared here, whatever the constructor's list says, so
    // keep the two in step when adding one.
    AssessmentContext& m_ctx;
    QLineEdit* Edit1;
    DBEdit* edtK0200B;
    DBCheckBox* chkK0510A;
    DBCheckBox* chkK0510B;
    QWidget* gbK0700;
    DBComboBox* cmbK0310;
    DBCheckBox* chkM0100A;
    DBEdit* edtM1030;
    DBCheckBox* chkM1200A;
    DBComboBox* cmbN0300;
    // These lists hold plain widgets, enough for enabling, resetting and reading answers through
    // the context.
    QList<QWidget*> m_k0700;
    QList<QWidget*> m_n0350;
    QList<QWidget*> m_stagesBeforeM1030;
    CheckGroupRule m_groupK0100;
    CheckGroupRule m_groupK0510;
    CheckGroupRule m_groupL0200;
    CheckGroupRule m_groupM0100;
    CheckGroupRule m_groupM1040;
    CheckGroupRule m_groupM1200;
    GatewayRule m_gateM0210;
    TabExit m_exitM0210;
    GatewayRule m_gateN0300;
};

}  // namespace

void registerSectionKLMN(SectionSetup& setup)
{
    // Bound as a reference so that every handler below works on the same instance and its rule
    // objects.
    auto& klmn = setup.make<SectionKLMN>();
    setup.add(QStringLiteral("Page19Show"), klmn, &SectionKLMN::Page19Show);
    setup.add(QStringLiteral("Edit1Exit"), klmn, &SectionKLMN::Edit1Exit);
    // A and B share one method because both feed the K0700 gate; C has its own, which goes
    // straight to the group.
    setup.add(QStringLiteral("chkK0510AClick"), klmn, &SectionKLMN::chkK0510ABClick);
    setup.add(QStringLiteral("chkK0510BClick"), klmn, &SectionKLMN::chkK0510ABClick);
    setup.add(QStringLiteral("chkK0510CClick"), klmn, &SectionKLMN::chkK0510CClick);
    setup.add(QStringLiteral("chkK0510ZClick"), klmn, &SectionKLMN::chkK0510ZClick);
    setup.add(QStringLiteral("chkK0100AClick"), klmn, &SectionKLMN::chkK0100AClick);
    setup.add(QStringLiteral("chkK0100ZClick"), klmn, &SectionKLMN::chkK0100ZClick);
    setup.add(QStringLiteral("chkL0200AClick"), klmn, &SectionKLMN::chkL0200AClick);
    setup.add(QStringLiteral("L0200ZClick"), klmn, &SectionKLMN::L0200ZClick);
    setup.add(QStringLiteral("chkM0100AClick"), klmn, &SectionKLMN::chkM0100AClick);
    setup.add(QStringLiteral("chkM0100ZClick"), klmn, &SectionKLMN::chkM0100ZClick);
    setup.add(QStringLiteral("chkM1040AClick"), klmn, &SectionKLMN::chkM1040AClick);
    setup.add(QStringLiteral("chkM1040ZClick"), klmn, &SectionKLMN::chkM1040ZClick);
    setup.add(QStringLiteral("chkM1200AClick"), klmn, &SectionKLMN::chkM1200AClick);
    setup.add(QStringLiteral("chkM1200ZClick"), klmn, &SectionKLMN::chkM1200ZClick);
    setup.add(QStringLiteral("Page21Show"), klmn, &SectionKLMN::Page21Show);
    // This name and edtN0300Change start with edt although their gates read combos; the text must
    // match the handler name exactly, so do not tidy it.
    setup.add(QStringLiteral("edtM0210Change"), klmn, &SectionKLMN::edtM0210Change);
    setup.add(QStringLiteral("cmbM0210Exit"), klmn, &SectionKLMN::cmbM0210Exit);
    setup.add(QStringLiteral("Page22Show"), klmn, &SectionKLMN::Page22Show);
    setup.add(QStringLiteral("Page23Show"), klmn, &SectionKLMN::Page23Show);
    setup.add(QStringLiteral("edtN0300Change"), klmn, &SectionKLMN::edtN0300Change);
}

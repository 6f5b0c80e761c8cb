/*
 * Carries the ISP form's on-screen state into a 278 request file. make278 first lets the form
 * refuse, then loads the settings, reads the clock, has x12PlanView copy the controls into a plain
 * view, and passes that through build278 to write278File, whose result it returns. The view comes
 * from the controls, so edits not yet saved go into the request.
 */
#include "isp/IspX12Export.h"

#include "isp/IspControls.h"
#include "isp/X12File.h"
#include "isp/X12Settings.h"
#include "isp/frm278.h"
#include "platform/session/Session.h"
#include "platform/system/Clock.h"

#include <QCheckBox>

X12PlanView x12PlanView(const Tfrm2781& form)
{
    X12PlanView plan;
    plan.mcoName = form.edtmconm->text();
    plan.county = form.edt9->text();
    plan.serviceCoordinator = form.edtSC->text();
    plan.lastName = form.edt3a->text();
    plan.firstName = form.edt3b->text();
    plan.middleInitial = form.edt3c->text();
    plan.medicaid = form.edt2->text();
    plan.socialSecurity = form.edt8->text();
    plan.planCode = form.edt4->text();
    plan.dob = form.dt7->date();
    plan.ispFrom = form.dt6a->date();
    plan.ispTo = form.dt6b->date();
    plan.initial = form.chk10_1->isChecked();
    plan.reassessment = form.chk10_3->isChecked();
    plan.mfpd = form.chk10_2->isChecked();
    plan.meWaiver = form.chk10_4->isChecked();
    for (std::size_t i = 0; i < plan.enrolledFrom.size(); ++i)
        plan.enrolledFrom[i] = form.chk11[i]->isChecked();
    for (std::size_t i = 0; i < plan.livingArrangement.size(); ++i)
        plan.livingArrangement[i] = form.chk12[i]->isChecked();
    plan.vent24 = form.chkVent_a->isChecked();
    plan.vent6To23 = form.chkVent_b->isChecked();
    // Rows count from 1 up to and including kRows, in the view and the control arrays alike.
    for (int r = 1; r <= X12PlanView::kRows; ++r) {
        X12PlanView::ServiceRow& row = plan.row(r);
        row.selected = form.chk15[r]->isChecked();
        row.cds = form.chk14[r]->isChecked();
        // A row without a units or rate box has a null pointer here and keeps the view's default.
        if (form.edt17[r])
            row.units = form.edt17[r]->text();
        if (form.edt18[r])
            row.rate = form.edt18[r]->value();
        row.annualCost = form.edt19[r]->value();
    }
    return plan;
}

QString Tfrm2781::make278()
{
    // A box showing what the plan would not keep is not written either, nor
    // one showing a stored value it cannot take.
    if (const auto [box, refusal] = firstRefusal(true); box)
        throw X12ValueError(QStringLiteral("The 278 request was not written: %1").arg(refusal));
    const Session& session = Session::current();
    const X12Settings settings = X12Settings::load(session.settings());
    // One clock reading serves both the request and the file writing, so the two cannot disagree.
    const QDateTime now = session.clock().now();
    return write278File(build278(x12PlanView(*this), settings, now), settings.outputFolder, now);
}

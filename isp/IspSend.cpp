#include "isp/IspSend.h"

#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "platform/session/Session.h"
#include "platform/ui/Dialogs.h"

namespace IspSend {

void send(qint64 autoid, AgencyConnection& server, QWidget* parent)
{
    (void)server;
    const std::optional<ServicePlan> plan = ServicePlanStore::read(Session::current().localConnection(), autoid);
    if (!plan || plan->text(QStringLiteral("STATUS")) != ServicePlanRecord::kLocked) {
        Dialogs::message(QStringLiteral("Form must be locked"), parent);
        return;
    }
    // Copying the plan into the agency's "dspfrmh1700" comes with the send of service plans.
    Dialogs::message(QStringLiteral("Sending service plans to the agency is not available in this version."), parent);
}

}  // namespace IspSend

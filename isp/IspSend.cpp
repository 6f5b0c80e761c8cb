#include "isp/IspSend.h"

#include "isp/Money.h"
#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "server/AgencyConnection.h"
#include "server/RemoteDataSet.h"
#include "server/ServerMethodsClient.h"

#include <QScopeGuard>

#include <optional>

const QString IspSend::kSent = QStringLiteral("ISP Form Sent");
const QString IspSend::kNotLocked = QStringLiteral("Form must be locked");
const QString IspSend::kAlreadyReceived = QStringLiteral(
    "The agency already has this service plan from an earlier send that was interrupted; it was not sent again.\n"
    "Mark it as sent on this computer?");

namespace {

const QString kProvider = QStringLiteral("dspfrmh1700");
const QString kSendKey = QStringLiteral("sendkey");

bool isSendKey(const QString& name) { return name.compare(kSendKey, Qt::CaseInsensitive) == 0; }

// Money as decimal text, so the server's numeric keeps it exactly.
QString decimalText(Money amount)
{
    const qint64 v = amount.tenThousandths();
    const qint64 whole = v / Money::kScale;
    const qint64 fraction = qAbs(v % Money::kScale);
    const QString sign = v < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + QStringLiteral("%1.%2").arg(whole).arg(fraction, 4, 10, QLatin1Char('0'));
}

QVariant forServer(const QVariant& typed)
{
    if (typed.metaType() == QMetaType::fromType<Money>())
        return decimalText(typed.value<Money>());
    return typed;
}

// The server's fields that the send fills from the plan; a field the plan
// does not have stops the send before anything is written.
QList<QString> copiedFields(const RemoteDataSet& remote)
{
    QList<QString> names;
    QStringList unknown;
    for (const RemoteField& field : remote.fields()) {
        if (field.readOnly || isSendKey(field.name))
            continue;
        if (!ServicePlanRecord::find(field.name))
            unknown.append(QStringLiteral("The agency's server expects the field \"%1\", which this computer's service plans do not have.")
                               .arg(field.name));
        names.append(field.name);
    }
    if (!remote.findField(kSendKey))
        unknown.append(QStringLiteral("The agency's server has no field \"%1\" for the send.").arg(kSendKey));
    if (!unknown.isEmpty())
        throw DbError(QStringLiteral("The service plan was not sent.\n") + unknown.join(QLatin1Char('\n')));
    return names;
}

}  // namespace

IspSend::IspSend(Session& session, AgencyConnection& connection, QWidget* parent)
    : m_session(session)
    , m_connection(connection)
    , m_parent(parent)
{
}

QString IspSend::sendKey(const QString& installationId, qint64 autoid, const ServicePlan& plan)
{
    const QDate from = plan.value(QStringLiteral("ISP_FROM")).toDate();
    return QStringLiteral("%1/%2/%3/%4")
        .arg(installationId)
        .arg(autoid)
        .arg(plan.text(QStringLiteral("MEDICAID")), from.isValid() ? from.toString(Qt::ISODate) : QString());
}

IspSend::Outcome IspSend::run(qint64 autoid)
{
    const std::optional<ServicePlan> plan = ServicePlanStore::read(m_session.localConnection(), autoid);
    if (!plan || plan->text(QStringLiteral("STATUS")) != ServicePlanRecord::kLocked) {
        Dialogs::message(kNotLocked, m_parent);
        return Outcome::NotLocked;
    }
    // Each send connects afresh and leaves the link closed, whatever happened.
    const auto disconnect = qScopeGuard([this] { m_connection.disconnect(); });
    return send(autoid, *plan);
}

IspSend::Outcome IspSend::send(qint64 autoid, const ServicePlan& plan)
{
    std::optional<BusyCursor> busy(std::in_place);
    const QString key = sendKey(agencyInstallationId(m_session.settings()), autoid, plan);
    m_connection.connect();
    TsvrmMlocClient server(m_connection);
    RemoteDataSet remote(m_connection, kProvider);
    remote.open();
    const QList<QString> fields = copiedFields(remote);
    if (server.PlanReceived(key)) {
        busy.reset();
        return alreadyReceived(autoid);
    }

    remote.insert();
    for (const QString& name : fields)
        remote.setValue(name, forServer(plan.value(name)));
    remote.setText(kSendKey, key);
    remote.post();
    if (remote.applyUpdates() != 0) {
        busy.reset();
        // The key alone may have been refused: the plan is already there.
        if (server.PlanReceived(key))
            return alreadyReceived(autoid);
        throw DbError(QStringLiteral("The agency's server refused the service plan; it stays locked on this computer.\n")
                      + remote.refusals().join(QLatin1Char('\n')));
    }
    busy.reset();
    try {
        markCompleted(autoid);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The agency received the service plan, but this computer could not mark it as sent.\n"
                                     "Send it again to mark it; the agency will not store it twice.\n")
                      + QString::fromUtf8(e.what()));
    }
    Dialogs::message(kSent, m_parent);
    return Outcome::Sent;
}

IspSend::Outcome IspSend::alreadyReceived(qint64 autoid)
{
    if (Dialogs::confirm(kAlreadyReceived, {Dialogs::Button::Yes, Dialogs::Button::No}, m_parent) != Dialogs::Button::Yes)
        return Outcome::AlreadyReceived;
    markCompleted(autoid);
    return Outcome::AlreadyReceivedMarked;
}

void IspSend::markCompleted(qint64 autoid)
{
    ServicePlan completed;
    completed.setValue(QStringLiteral("STATUS"), ServicePlanRecord::kCompleted);
    ServicePlanStore::update(m_session.localConnection(), autoid, completed);
}

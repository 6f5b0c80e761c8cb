/*
 * Sends one locked service plan to the agency's server and then marks it completed on this
 * computer. A send key, stored in the local row before the network is touched, ties repeated sends
 * of a plan together: the server is asked what it holds under that key before anything is applied,
 * and again when it refuses the row. heldByAgency() settles a held plan with the user, ending the
 * send or changing the key for another round. The local status changes last, so a failure on the
 * way leaves the plan locked and able to be sent again.
 */
#include "isp/IspSend.h"

#include "isp/IspLabels.h"
#include "isp/Money.h"
#include "isp/ServicePlan.h"
#include "isp/ServicePlanRecord.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageText.h"
#include "platform/system/DiskSpace.h"
#include "platform/system/FormDates.h"
#include "server/AgencyConnection.h"
#include "server/RemoteDataSet.h"
#include "server/SendFailure.h"
#include "server/ServerMethodsClient.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

#include <QDir>
#include <QJsonObject>
#include <QScopeGuard>
#include <QUuid>

#include <optional>

const QString IspSend::kSent = QStringLiteral("ISP Form Sent");
const QString IspSend::kNotLocked = QStringLiteral("Form must be locked");
const QString IspSend::kAlreadyReceived = QStringLiteral(
    "The agency already holds this service plan as it is on this computer, from an earlier send of it; it was not "
    "sent again.\n"
    "Mark it as sent on this computer?");
const QString IspSend::kDifferentForm = QStringLiteral(
    "This service plan%1 was sent to the agency before, and the form the agency holds from that send differs from it now. "
    "Nothing is changed at the agency: the form it holds stays as it is.\n"
    "Send this service plan to the agency as a new form? No keeps this service plan locked on this computer, not sent.\n\n"
    "%2");
const QString IspSend::kLocalEndDiskFull =
    QStringLiteral("The agency received the service plan, but the disk is full, so this computer could not mark it as sent. It "
                   "stays locked and unchanged.\n\n"
                   "%1, then send it again to mark it: the agency will recognise it and not store it twice.")
        .arg(DiskSpace::freeSomeSpace());
const QString IspSend::kNotStorable = QStringLiteral(
    "The agency's database cannot store some characters of the items below.\n"
    "The service plan was not sent and stays locked on this computer. Please call the agency.\n\n%1");

namespace {

const QString kProvider = QStringLiteral("dspfrmh1700");
const QString kSendKey = QStringLiteral("sendkey");
const QString kLocalSendKey = QStringLiteral("SENDKEY");
// The items that say who the client is: names, Medicaid and social security numbers.
const QStringList kClientItems {QStringLiteral("LAST_NAME"), QStringLiteral("FIRST_NAME"), QStringLiteral("MEDICAID"), QStringLiteral("SS")};

bool isSendKey(const QString& name) { return name.compare(kSendKey, Qt::CaseInsensitive) == 0; }

// Money as decimal text, so the server's numeric keeps it exactly.
QString decimalText(Money amount)
{
    // Division cuts toward zero, so a small negative amount loses its minus in the whole part:
    // -5000 gives whole 0 and fraction 5000, and the sign added by hand makes "-0.5000". -12345
    // keeps its own minus as "-1.2345".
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
    // Problems are gathered over all fields, so one error names every mismatch. Read-only fields
    // are skipped, and so is the send key, which send() sets itself after the comparison.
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

// Runs one update of the plan's key in its own transaction and returns the
// key the row holds afterwards. Older tables get the key column first. The
// refusal starts with `notSent`, up to what could not be recorded.
QString storeSendKey(const Connection& connection, qint64 autoid, const QString& update, const QVariantList& values,
                     const QString& notSent)
{
    try {
        IspSend::ensureSendKeyColumn(connection);
        Transaction transaction(connection);
        Query::run(connection, update, values);
        // Read back in the same transaction, since the update may rightly have changed no row:
        // then the key already there is the answer. An empty result is taken to mean that the
        // plan's row is gone, and the throw skips the commit.
        const QString key =
            Query::scalar(connection, QStringLiteral("SELECT SENDKEY FROM frmH1700 WHERE AUTOID = ?"), {autoid}).toString().trimmed();
        if (key.isEmpty())
            throw DbError(QStringLiteral("The service plan no longer exists."));
        transaction.commit();
        return key;
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw DbError::diskFull(QStringLiteral("%1 could not be recorded in %2: the disk is full. "
                                                   "Nothing was sent, and the plan stays locked on this computer.\n\n%3, then send it again.")
                                        .arg(notSent, QDir::toNativeSeparators(connection.filePath()), DiskSpace::freeSomeSpace()),
                                    e.details());
        throw DbError(QStringLiteral("%1 could not be recorded in %2.\n%3")
                          .arg(notSent, QDir::toNativeSeparators(connection.filePath()), QString::fromUtf8(e.what())));
    }
}

// Without braces a UUID is 36 characters, the width of the SENDKEY column.
QString newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The plan as the ISP list shows it: " (last name, first name; ISP From Date
// date, ISP To Date date)", what of it there is.
QString listedAs(const ServicePlan& plan)
{
    QStringList name;
    for (const QString& column : {QStringLiteral("LAST_NAME"), QStringLiteral("FIRST_NAME")}) {
        if (const QString part = plan.text(column).trimmed(); !part.isEmpty())
            name.append(MessageText::withControlsNamed(part));
    }
    QStringList dates;
    for (const QString& column : {QStringLiteral("ISP_FROM"), QStringLiteral("ISP_TO")}) {
        if (const QDate date = plan.value(column).toDate(); date.isValid())
            dates.append(IspLabels::ofColumn(column) + QLatin1Char(' ') + FormDates::text(date));
    }
    QStringList parts;
    if (!name.isEmpty())
        parts.append(name.join(QStringLiteral(", ")));
    if (!dates.isEmpty())
        parts.append(dates.join(QStringLiteral(", ")));
    // The leading space belongs to the result because kDifferentForm puts it straight after
    // "plan"; with nothing to show, the sentence closes up without a gap.
    return parts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(parts.join(QStringLiteral("; ")));
}

}  // namespace

void IspSend::ensureSendKeyColumn(const Connection& connection)
{
    if (connection.columnNames(ServicePlanRecord::kTable).contains(kLocalSendKey, Qt::CaseInsensitive))
        return;
    Query::run(connection, QStringLiteral("ALTER TABLE frmH1700 ADD COLUMN ") + kLocalSendKey + QStringLiteral(" Char(36)"));
}

// A row that already has a key keeps it and the new UUID is dropped, so a send repeated after a
// lost answer carries the first send's key and the agency can recognise it.
QString IspSend::assignSendKey(const Connection& connection, qint64 autoid)
{
    // Only an empty key is filled, so two sends at once end with one key.
    return storeSendKey(connection, autoid,
                        QStringLiteral("UPDATE frmH1700 SET SENDKEY = ? WHERE AUTOID = ? AND (SENDKEY IS NULL OR trim(SENDKEY) = '')"),
                        {newKey(), autoid}, QStringLiteral("The service plan was not sent: the send"));
}

// Replaces the key only while the row still holds `oldKey`. If two sends both hold K1 and the
// first stores K2, the second update finds no K1, changes nothing and gets K2 back, so both go on
// with one key.
QString IspSend::renewSendKey(const Connection& connection, qint64 autoid, const QString& oldKey)
{
    return storeSendKey(connection, autoid, QStringLiteral("UPDATE frmH1700 SET SENDKEY = ? WHERE AUTOID = ? AND trim(SENDKEY) = ?"),
                        {newKey(), autoid, oldKey}, QStringLiteral("The service plan was not sent as a new form: the new send"));
}

IspSend::IspSend(Session& session, AgencyConnection& connection, QWidget* parent)
    : m_session(session)
    , m_connection(connection)
    , m_parent(parent)
{
}

IspSend::Outcome IspSend::run(qint64 autoid)
{
    const std::optional<ServicePlan> plan = ServicePlanStore::read(m_session.localConnection(), autoid);
    // The status is checked on the stored row, not on what a window shows. A missing plan gets the
    // same answer as an unlocked one.
    if (!plan || plan->text(QStringLiteral("STATUS")) != ServicePlanRecord::kLocked) {
        Dialogs::message(kNotLocked, m_parent);
        return Outcome::NotLocked;
    }
    // Each send connects afresh and leaves the link closed, whatever happened.
    const auto disconnect = qScopeGuard([this] {
        idle();
        m_connection.disconnect();
    });
    try {
        return send(autoid, *plan);
    } catch (const AgencyError& e) {
        throw sendFailure(e, QStringLiteral("service plan"));
    }
}

IspSend::Outcome IspSend::send(qint64 autoid, const ServicePlan& plan)
{
    busy();
    // Stored before connecting: should the answer get lost after the agency took the plan, the key
    // is already here for the next send.
    QString key = assignSendKey(m_session.localConnection(), autoid);
    m_connection.connect();
    TsvrmMlocClient server(m_connection);
    RemoteDataSet remote(m_connection, kProvider);
    remote.open();
    const QList<QString> fields = copiedFields(remote);
    // Builds the row without the send key, since `fields` leaves it out. It is used again to
    // rebuild the row after a refusal.
    const auto copy = [&] {
        remote.insert();
        for (const QString& name : fields)
            remote.setValue(name, forServer(plan.value(name)));
    };

    // The agency compares exactly what would be sent now with what it holds.
    copy();
    if (const QStringList unstorable = remote.fieldsTheServerCannotStore(); !unstorable.isEmpty()) {
        idle();
        Dialogs::warning(kNotStorable.arg(itemList(IspLabels::ofColumns(remote.inFieldOrder(unstorable)))), m_parent);
        return Outcome::NotStorable;
    }
    // Taken before the key is set, so the comparison covers the plan's content alone, and kept for
    // the later checks because `plan` does not change during the send.
    const QJsonObject sent = remote.rowAsSent();
    // heldByAgency() may change `key` by reference, so the next check asks about the new key. The
    // loop ends when the agency holds nothing under the current key, or returns with the user's
    // decision.
    for (ReceivedCheck check = server.PlanReceived(key, sent); check.held; check = server.PlanReceived(key, sent)) {
        if (const std::optional<Outcome> end = heldByAgency(autoid, plan, check, remote, key))
            return *end;
    }

    remote.setText(kSendKey, key);
    remote.post();
    // Nonzero means the row was refused. If the plan is not held either, the refusal has another
    // cause and is reported; if it is held, the user decides as before.
    while (remote.applyUpdates() != 0) {
        // The key alone may have been refused: the plan is already there,
        // from another send at the same moment.
        const ReceivedCheck check = server.PlanReceived(key, sent);
        if (!check.held)
            throw AgencyError(AgencyError::Kind::Refused, QStringLiteral("The agency's server refused the service plan."),
                              remote.refusals().join(QLatin1Char('\n')));
        if (const std::optional<Outcome> end = heldByAgency(autoid, plan, check, remote, key))
            return *end;
        // The refused row still carries the old key, so it is dropped and rebuilt with the new one
        // before the next try.
        remote.discardPending();
        copy();
        remote.setText(kSendKey, key);
        remote.post();
    }
    idle();
    // Comes before the message, so success is announced only when the local mark is stored too; a
    // failure here throws past it.
    markCompleted(autoid);
    Dialogs::message(kSent, m_parent);
    return Outcome::Sent;
}

// An outcome ends the send; no value means the user chose a new form and `key` now holds the key
// for it.
std::optional<IspSend::Outcome> IspSend::heldByAgency(qint64 autoid, const ServicePlan& plan, const ReceivedCheck& check,
                                                      const RemoteDataSet& remote, QString& key)
{
    // The busy state is lifted while a question is open and set again only when the send goes on.
    idle();
    if (check.sameContent()) {
        // Any answer but Yes leaves the local plan locked, and an unchanged plan comes to this
        // question again at the next send.
        if (Dialogs::confirm(kAlreadyReceived, {Dialogs::Button::Yes, Dialogs::Button::No}, m_parent) != Dialogs::Button::Yes)
            return Outcome::AlreadyReceived;
        markCompleted(autoid);
        return Outcome::AlreadyReceivedMarked;
    }
    // Why they differ is not known here: a send whose answer was lost and a
    // correction since, a change at the agency, a restored copy of this
    // computer's database.
    const QStringList differing = remote.inFieldOrder(check.differing);
    const QStringList client = namesAmong(differing, kClientItems);
    const QStringList others = namesNotAmong(differing, kClientItems);
    const QString question =
        kDifferentForm.arg(listedAs(plan), differingItems(IspLabels::ofColumns(client), IspLabels::ofColumns(others)));
    if (Dialogs::confirm(question, {Dialogs::Button::Yes, Dialogs::Button::No}, m_parent) != Dialogs::Button::Yes)
        return Outcome::DifferentFormKept;
    busy();
    key = renewSendKey(m_session.localConnection(), autoid, key);
    return std::nullopt;
}

void IspSend::markCompleted(qint64 autoid)
{
    ServicePlan completed;
    completed.setValue(QStringLiteral("STATUS"), ServicePlanRecord::kCompleted);
    // Throws instead of returning a failure, so send() cannot report Sent. The key stays stored,
    // and the next send of the unchanged plan finds it held with the same content and needs just
    // the mark.
    try {
        ServicePlanStore::update(m_session.localConnection(), autoid, completed);
    } catch (const DbError& e) {
        // The agency holds the plan: the next send finds it there and marks it.
        if (e.isDiskFull())
            throw DbError::diskFull(kLocalEndDiskFull, e.details());
        throw DbError(QStringLiteral("The agency received the service plan, but this computer could not mark it as sent.\n"
                                     "Send it again to mark it; the agency will not store it twice.\n")
                      + QString::fromUtf8(e.what()));
    }
}

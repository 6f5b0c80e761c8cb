/*
 * Sends one locked assessment to the agency and then removes it from this computer. run() checks
 * the status and handles failures and the busy cursor; send() does the steps in order: send key,
 * connection, field comparison, question whether the key is already held, client number, calendar
 * entry, post, local removal. The send key links an attempt with earlier ones, so the agency is
 * asked about it before the post and again after a refusal. Local removal comes last, once the
 * agency is known to hold the form.
 */
#include "lists/AssessmentSend.h"

#include "assessment/AssessmentRecords.h"
#include "assessment/validation/ItemCaptions.h"
#include "platform/data/DbError.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/DiskSpace.h"
#include "platform/system/FormDates.h"
#include "platform/system/LocaleFormats.h"
#include "platform/system/SystemFacts.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageText.h"
#include "server/AgencyConnection.h"
#include "server/RemoteDataSet.h"
#include "server/ServerMethodsClient.h"
#include "server/SendFailure.h"
#include "server/SoapErrors.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QSqlField>

const QString AssessmentSend::kSent = QStringLiteral("MNLOC Sent Successfully");
const QString AssessmentSend::kNotLocked = QStringLiteral("Only a locked assessment can be sent. This assessment was not sent.");
const QString AssessmentSend::kNoClientNumber = QStringLiteral(
    "The agency has no client with this assessment's social security number, so the assessment was not sent.\n"
    "Please ask the agency to register the client, then send it again.");
const QString AssessmentSend::kAlreadyReceived = QStringLiteral(
    "The agency already holds this assessment as it is on this computer, from an earlier send of it; it was not "
    "sent again.\n"
    "Remove it from this computer as sent?");
// %1 takes the text of listedAs(), which brings its own leading space, so none stands before the
// placeholder; with nothing to show it is empty and the sentence still reads well. %2 takes the
// list of differing items.
const QString AssessmentSend::kDifferentForm = QStringLiteral(
    "This assessment%1 was sent to the agency before, and the form the agency holds from that send differs from it now. "
    "Nothing is changed at the agency: the form it holds stays as it is.\n"
    "Send this assessment to the agency as a new form? No keeps this assessment locked on this computer, not sent.\n\n"
    "%2");
const QString AssessmentSend::kNotStorable = QStringLiteral(
    "The agency's database cannot store some characters of the items below.\n"
    "The assessment was not sent and stays locked on this computer. Unlock it, write these items without those "
    "characters, lock it and send it again.\n\n%1");
const QString AssessmentSend::kSentElsewhere = QStringLiteral(
    "This assessment was sent from another window at the same moment. The agency has it once, and it has been "
    "removed from this computer.");
const QString AssessmentSend::kLocalEndFailed = QStringLiteral(
    "The agency received this assessment, but this computer could not remove it from the Locked Forms.\n"
    "Send it again: the agency will recognise it and offer to remove it.");
const QString AssessmentSend::kLocalEndDiskFull =
    QStringLiteral("The agency received this assessment, but the disk is full, so this computer could not remove it from the "
                   "Locked Forms. It stays there, locked and unchanged.\n\n"
                   "%1, then send it again: the agency will recognise it and offer to remove it, and nothing is sent twice.")
        .arg(DiskSpace::freeSomeSpace());

namespace {

const QString kProvider = QStringLiteral("dspMloc");
// Key of the local table only. The field comparison skips it, as the agency's table is not
// expected to have it.
const QString kLocalKey = QStringLiteral("FORMID");
const QString kCalid = QStringLiteral("calid");
const QString kClientNumber = QStringLiteral("CLNTNUMBER");
const QString kSendKey = QStringLiteral("sendkey");
const QString kTimeoutKey = QStringLiteral("webservice/timeoutMs");
// The items that say who the client is: names, social security and Medicaid numbers.
const QStringList kClientItems {QStringLiteral("A0500A"), QStringLiteral("A0500C"), QStringLiteral("A0600A"), QStringLiteral("A0700")};

QString text(const QSqlRecord& row, const QString& column) { return row.value(column).toString(); }

// The assessment as the Locked Forms list shows it: " (last name, first name;
// Assessment Date date)", what of it there is.
QString listedAs(const QSqlRecord& row)
{
    // Each part appears only when it has something to show. Without a last name and a valid date,
    // the result is just the first name in brackets, with no stray comma or semicolon.
    QStringList name;
    for (const QString& column : {QStringLiteral("A0500C"), QStringLiteral("A0500A")}) {
        if (const QString part = text(row, column).trimmed(); !part.isEmpty())
            name.append(MessageText::withControlsNamed(part));
    }
    QStringList parts;
    if (!name.isEmpty())
        parts.append(name.join(QStringLiteral(", ")));
    if (const QDate date = QDate::fromString(text(row, QStringLiteral("Z0500B")), Qt::ISODate); date.isValid())
        parts.append(QStringLiteral("Assessment Date ") + FormDates::text(date));
    return parts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(parts.join(QStringLiteral("; ")));
}

// Empty text, a fraction and a number beyond 64 bits all fail. " 1042 " passes and "1042.0" does
// not.
bool isWholeNumber(const QString& value)
{
    bool ok = false;
    value.trimmed().toLongLong(&ok);
    return ok;
}

// Wider than isWholeNumber(): "1042.0" passes here. Empty text fails in both.
bool isNumber(const QString& value)
{
    bool ok = false;
    value.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

SplashProcess::SplashProcess(const QString& programPath)
    : m_path(programPath)
{
}

// Ends the splash program together with this object, so that it does not stay on the screen.
SplashProcess::~SplashProcess() { stop(); }

void SplashProcess::start()
{
    // A second start while the program runs does nothing, so there is one splash at most for each
    // object.
    if (m_process.state() != QProcess::NotRunning)
        return;
    m_process.start(m_path, {QStringLiteral("True")});
    // Waits up to five seconds for the program to appear. The answer is not used: a splash that
    // cannot start does not hold up the send.
    m_process.waitForStarted(5000);
}

void SplashProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the program to close first and kills it only if it is still there after two seconds.
    // With the second wait, this call can block for about four seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

AssessmentSend::AssessmentSend(Session& session, AgencyConnection& connection, std::shared_ptr<MNLOCSoapClient> rio,
                               SplashLauncher& splash, QWidget* parent)
    : m_session(session)
    , m_connection(connection)
    , m_rio(std::move(rio))
    , m_splash(splash)
    , m_parent(parent)
{
}

// Builds the calendar entry from its arguments alone, so the same input gives the same entry. The
// time must be valid: dayOfWeek() is 0 for an invalid date, which would index before the weekday
// table.
Calmain AssessmentSend::buildCalmain(const QSqlRecord& row, const QString& client, const QString& user, const QString& version,
                                     const QDateTime& now, const LocaleFormats& formats)
{
    static const char* const weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QDate date = now.date();
    const QString separator = formats.dateSeparator();
    Calmain entry;
    // Month and day have two digits, whatever the locale; only the separator comes from it. 5
    // March 2026 with "/" gives 03/05/2026.
    entry.mnloc_version = version;
    entry.clientnum = client;
    entry.date = date.toString(QStringLiteral("MM")) + separator + date.toString(QStringLiteral("dd")) + separator
        + date.toString(QStringLiteral("yyyy"));
    entry.time = formats.longTime(now.time());
    // dayOfWeek() counts from Monday as 1 to Sunday as 7, so Sunday reads index 6. The names are a
    // fixed English table and do not follow the system's language.
    entry.day = QString::fromLatin1(weekdays[date.dayOfWeek() - 1]);
    entry.status = QStringLiteral("       Locked");
    entry.desc = QStringLiteral("MNLOC LOCKED");
    entry.username = user;
    entry.cname = text(row, QStringLiteral("A0500C")) + QStringLiteral(", ") + text(row, QStringLiteral("A0500A")) + QLatin1Char(' ')
        + text(row, QStringLiteral("A0500B"));
    entry.formid = QStringLiteral("1");
    return entry;
}

bool AssessmentSend::isFilledBySend(const QString& name)
{
    // Compared without regard to case, since the server and the local database may spell a field
    // name differently.
    for (const QString& own : {kCalid, kClientNumber, kSendKey}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Checks in three passes that the local row and the server's fields fit each other, and collects
// each problem so that one message can name them all. An empty list means the row can be copied;
// copyInto() relies on that.
QStringList AssessmentSend::fieldMismatches(const QSqlRecord& local, const RemoteDataSet& remote)
{
    QStringList problems;
    for (const QString& own : {kCalid, kClientNumber, kSendKey}) {
        if (!remote.findField(own))
            problems.append(QStringLiteral("The agency's server has no field \"%1\" for the send.").arg(own));
    }
    for (const RemoteField& field : remote.fields()) {
        // A read-only field is not written by the send, and the send's own fields do not come from
        // the row, so neither needs a local column.
        if (field.readOnly || isFilledBySend(field.name))
            continue;
        if (local.indexOf(field.name) < 0)
            problems.append(QStringLiteral("The agency's server expects the field \"%1\", which this computer's assessments do not have.")
                                .arg(field.name));
    }
    for (int i = 0; i < local.count(); ++i) {
        const QString name = local.fieldName(i);
        // This direction keeps a local column from being dropped silently: one without a writable
        // field on the server stops the send. A column added to the local table therefore needs
        // its counterpart there first.
        if (name.compare(kLocalKey, Qt::CaseInsensitive) == 0 || isFilledBySend(name))
            continue;
        const RemoteField* field = remote.findField(name);
        if (!field || field->readOnly)
            problems.append(QStringLiteral("The agency's server has no field \"%1\" for this computer's assessments.").arg(name));
    }
    return problems;
}

int AssessmentSend::soapTimeoutMs() const
{
    // A setting that is no number reads as 0. Zero and negative values fall back to the default,
    // so a bad entry cannot leave the calls without a usable timeout.
    const int configured = m_session.settings().value(kTimeoutKey, MNLOCSoapClient::kDefaultTimeoutMs).toInt();
    return configured > 0 ? configured : MNLOCSoapClient::kDefaultTimeoutMs;
}

std::shared_ptr<MNLOCSoap> AssessmentSend::service()
{
    const int timeout = soapTimeoutMs();
    // Set before each use of the service, so a changed setting applies from the next call.
    m_rio->setTimeouts(timeout, timeout, timeout);
    return GetMNLOCSoap(m_session.settings().agencyWebService(), true, {}, m_rio);
}

// Starts a new row and fills in the assessment's own values. The row stays open until
// addSendFields() adds the rest and posts it. A field absent from the local record would go out
// empty without any error, so fieldMismatches() must have passed first.
void AssessmentSend::copyInto(RemoteDataSet& remote, const QSqlRecord& row)
{
    remote.insert();
    for (const RemoteField& field : remote.fields()) {
        if (field.readOnly || isFilledBySend(field.name))
            continue;
        remote.setValue(field.name, row.field(field.name).value());
    }
}

// Completes the row opened by copyInto() and posts it, so it must follow that call. m_client must
// already hold the number from the web service.
void AssessmentSend::addSendFields(RemoteDataSet& remote, const QString& calid, const QString& key) const
{
    remote.setText(kCalid, calid);
    remote.setText(kClientNumber, m_client);
    remote.setText(kSendKey, key);
    remote.post();
}

bool AssessmentSend::completeLocally(qint64 formId)
{
    // The agency has the assessment by now, so a plain database error would mislead the user into
    // thinking the send failed. Both messages say that it was received; a full disk gets its own,
    // as the user can clear that and try again. False is no error: callers take it to mean that
    // another window finished the same send.
    try {
        return AssessmentRecords::of(m_session).completeSend(formId);
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw DbError::diskFull(kLocalEndDiskFull, e.details());
        throw DbError(kLocalEndFailed + QStringLiteral("\n\nDetails: ") + QString::fromUtf8(e.what()));
    }
}

AssessmentSend::Outcome AssessmentSend::alreadyReceived(qint64 formId)
{
    // Any answer but Yes leaves the local assessment in place. Nothing is sent on either path.
    if (Dialogs::confirm(kAlreadyReceived, {Dialogs::Button::Yes, Dialogs::Button::No}, m_parent) != Dialogs::Button::Yes)
        return Outcome::AlreadyReceived;
    if (!completeLocally(formId))
        Dialogs::information(kSentElsewhere, m_parent);
    return Outcome::AlreadyReceivedRemoved;
}

// Decides what happens when the agency already holds this key. An outcome ends the send; nullopt
// tells the caller to go on, with `key` replaced by a new one.
std::optional<AssessmentSend::Outcome> AssessmentSend::heldByAgency(qint64 formId, const QSqlRecord& row, const ReceivedCheck& check,
                                                                    const RemoteDataSet& remote, QString& key)
{
    // The busy cursor is taken off before the questions below and comes back only if the send goes
    // on.
    idle();
    if (check.sameContent())
        return alreadyReceived(formId);
    // Nothing is removed and nothing stays stuck: the nurse sends this one as
    // a new form, or keeps it. Why they differ is not known here: a send
    // whose answer was lost and a correction since, a change at the agency,
    // a restored copy of this computer's database.
    const QStringList differing = remote.inFieldOrder(check.differing);
    // The differing items are split in two so that the question can set apart those that identify
    // the client, where a difference may mean another person.
    const QStringList client = namesAmong(differing, kClientItems);
    const QStringList others = namesNotAmong(differing, kClientItems);
    const QString question =
        kDifferentForm.arg(listedAs(row), differingItems(ItemCaptions::named(client), ItemCaptions::named(others)));
    if (Dialogs::confirm(question, {Dialogs::Button::Yes, Dialogs::Button::No}, m_parent) != Dialogs::Button::Yes)
        return Outcome::DifferentFormKept;
    busy();
    // The old key stays with the form the agency holds. Sent under it again, this assessment would
    // be taken for that form, so a new form needs a new key.
    key = AssessmentRecords::of(m_session).renewSendKey(formId, key);
    return std::nullopt;
}

AssessmentSend::Outcome AssessmentSend::run(qint64 formId)
{
    // Removes the number left by an earlier run, so it cannot be sent with another client's
    // assessment.
    m_client.clear();
    const QSqlRecord row = AssessmentRecords::of(m_session).readForSend(formId);
    // The status is judged on the row just read, not on what a list shows, as it may have changed
    // since the list was filled.
    if (!AssessmentRecords::isSendable(row.value(QStringLiteral("status")))) {
        Dialogs::information(kNotLocked, m_parent);
        return Outcome::NotLocked;
    }
    busy();
    // Takes the busy cursor off on every way out, exceptions included. Some paths call idle()
    // themselves before a dialog, so it runs twice there and must allow that.
    const auto restoreCursor = qScopeGuard([this] { idle(); });
    try {
        return send(formId, row);
    } catch (const AgencyError& e) {
        // A link that failed is not trusted for the next send: it connects afresh.
        m_connection.disconnect();
        // The caller gets the failure in the form sendFailure() gives it, while a DbError passes
        // on unchanged, with the wording it got in send() or completeLocally().
        throw sendFailure(e, QStringLiteral("assessment"));
    } catch (const DbError&) {
        m_connection.disconnect();
        throw;
    }
}

AssessmentSend::Outcome AssessmentSend::send(qint64 formId, const QSqlRecord& row)
{
    const AgencyLogin login = agencyLogin(m_session.settings());
    // The key is settled before the agency is contacted, so the question whether it is held and
    // the post itself use the same one.
    QString key = AssessmentRecords::of(m_session).assignSendKey(formId);
    m_connection.connect();
    TsvrmMlocClient server(m_connection);
    RemoteDataSet remote(m_connection, kProvider);
    {
        // The splash covers only the opening of the data set. The guard ends it at the closing
        // brace, also when open() throws, so it is gone before any dialog appears.
        m_splash.start();
        const auto endSplash = qScopeGuard([this] { m_splash.stop(); });
        remote.open();
    }
    const QStringList mismatches = fieldMismatches(row, remote);
    if (!mismatches.isEmpty())
        throw DbError(QStringLiteral("The assessment was not sent.\n") + mismatches.join(QLatin1Char('\n')));

    // The agency compares exactly what would be sent now with what it holds.
    copyInto(remote, row);
    // Checked before the web service is called, so an assessment that cannot be stored leaves no
    // calendar entry at the agency.
    if (const QStringList unstorable = remote.fieldsTheServerCannotStore(); !unstorable.isEmpty()) {
        idle();
        Dialogs::warning(kNotStorable.arg(itemList(ItemCaptions::named(remote.inFieldOrder(unstorable)))), m_parent);
        return Outcome::NotStorable;
    }
    // Taken before addSendFields() sets the calendar id, client number and key. Those belong to
    // one send, and with them in the comparison an unchanged assessment could look different.
    const QJsonObject sent = remote.rowAsSent();
    // A renewed key is asked about as well, because heldByAgency() changes `key` and the loop
    // repeats the question with it. It ends when the agency does not hold the key or the user
    // stops the send.
    for (ReceivedCheck check = server.AssessmentReceived(key, sent); check.held; check = server.AssessmentReceived(key, sent)) {
        if (const std::optional<Outcome> end = heldByAgency(formId, row, check, remote, key))
            return *end;
    }

    // The client is looked up by the social security number in A0600A. An empty or non-numeric
    // answer counts as no such client, and the send stops before a calendar entry is made.
    m_client = service()->RequestClientNumber(login.id, login.password, text(row, QStringLiteral("A0600A"))).trimmed();
    if (m_client.isEmpty() || !isNumber(m_client)) {
        idle();
        Dialogs::warning(kNoClientNumber, m_parent);
        return Outcome::NoClientNumber;
    }

    SystemFacts& system = m_session.system();
    const Calmain entry = buildCalmain(row, m_client, m_session.user(), system.fileVersionText(system.programFilePath()),
                                       m_session.clock().now(), LocaleFormats());
    // The entry has to come before the post, because the posted row carries its id.
    const QString calid = service()->ImportCalmain(login.id, login.password, {entry}).trimmed();
    // Some other answer, such as an error text or nothing, must not be stored as the id, so the
    // send stops here.
    if (!isWholeNumber(calid))
        throw SoapError(QStringLiteral("The web service did not register the calendar entry; the assessment was not sent."));

    addSendFields(remote, calid, key);
    // One row is pending, so a count other than 0 means that this row was refused.
    while (remote.applyUpdates() != 0) {
        // The key alone may have been refused: the assessment is already
        // there, from another send at the same moment.
        const ReceivedCheck check = server.AssessmentReceived(key, sent);
        // If the key is not held, no other send got in first: the refusal concerns the row itself,
        // and the server's reasons go with the error.
        if (!check.held)
            throw AgencyError(AgencyError::Kind::Refused, QStringLiteral("The agency's server refused the assessment."),
                              remote.refusals().join(QLatin1Char('\n')));
        if (const std::optional<Outcome> end = heldByAgency(formId, row, check, remote, key))
            return *end;
        // The refused row is dropped first, or the next attempt would carry it along with the new
        // one. The new row differs only in its key: the calendar id and client number are reused,
        // so no second entry is registered.
        remote.discardPending();
        copyInto(remote, row);
        addSendFields(remote, calid, key);
    }
    // Reached only after the agency accepted the row. An exception here skips the success message,
    // and its own text tells the user that the assessment was received.
    const bool removedHere = completeLocally(formId);
    idle();
    Dialogs::message(kSent, m_parent);
    // The send itself succeeded, so the note about the other window follows the success message
    // instead of replacing it.
    if (!removedHere)
        Dialogs::information(kSentElsewhere, m_parent);
    return Outcome::Sent;
}

/*
 * Lists the assessments whose status is Locked and lets the user open, unlock or send the current
 * one. The constructor builds the controls and then connects to the server, so a window that
 * exists got its connection first; the destructor ends it. The list is read on the first show and
 * again after an unlock or a send, and that reading also decides whether the action buttons are
 * enabled. Each action first takes the grid's current key and does nothing when it is 0. While a
 * send runs, m_sending blocks closing, because a closed window deletes itself and the send still
 * uses its members.
 */
#include "lists/CompletedForms.h"

#include "assessment/AssessmentOpening.h"
#include "assessment/AssessmentRecords.h"
#include "lists/AssessmentListGrid.h"
#include "lists/AssessmentSend.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/SystemFacts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/WindowPlacement.h"
#include "server/AgencyConnection.h"
#include "server/MNLOC.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

Tfrmcompletedforms::Tfrmcompletedforms(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmcompletedforms"));
    setWindowTitle(QStringLiteral("Locked Forms"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(426, 437);

    Label1 = AssessmentListGrid::heading(QStringLiteral("LOCKED FORMS"), this);
    DBGrid1 = new AssessmentListGrid(QStringLiteral("Z0500B"), this);
    DBGrid1->setGeometry(12, 48, 402, 334);

    btnUnlock = new QPushButton(QStringLiteral("Unlock"), this);
    btnOpen = new QPushButton(QStringLiteral("Open"), this);
    btnSend = new QPushButton(QStringLiteral("Send"), this);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    const QList<QPushButton*> buttons {btnUnlock, btnOpen, btnSend, btnExit};
    const QStringList names {QStringLiteral("btnUnlock"), QStringLiteral("btnOpen"), QStringLiteral("btnSend"), QStringLiteral("btnExit")};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setObjectName(names.at(i));
        // The left edges are 18, 118, 218 and 318; the last button ends at 408, which leaves the
        // same 18 pixels free on the right of the 426 wide window.
        buttons.at(i)->setGeometry(18 + i * 100, 394, 90, 30);
    }
    scrollWhenScreenIsSmaller(this, {btnUnlock, btnOpen, btnSend, btnExit});
    // Return opens the chosen row (the grid passes it on), also after the
    // focus was on another button; it never unlocks or sends.
    btnOpen->setDefault(true);
    ListKeys::neverByReturn({btnUnlock, btnSend});

    connect(btnOpen, &QPushButton::clicked, this, guard(this, [this] { btnOpenClick(); }));
    connect(btnUnlock, &QPushButton::clicked, this, guard(this, [this] { btnUnlockClick(); }));
    connect(btnSend, &QPushButton::clicked, this, guard(this, [this] { btnSendClick(); }));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            guarded([this] { btnOpenClick(); }, this);
    });

    // Creating the window connects; a server that cannot be reached keeps it closed.
    Session& session = Session::current();
    // If connect() throws, the constructor is left early: this class's destructor does not run,
    // but the members already built, this pointer among them, are still released.
    DATASNAPCONNECTION = std::make_unique<AgencyConnection>(session.settings());
    try {
        DATASNAPCONNECTION->connect();
    } catch (const AgencyError& error) {
        // A cancel by the user gets its own text, so it is not reported as a server that failed to
        // answer.
        if (error.kind() == AgencyError::Kind::Cancelled)
            throw std::runtime_error("The Locked Forms were not opened: connecting to the agency's server was cancelled.");
        throw std::runtime_error(
            QStringLiteral("The Locked Forms cannot be opened: the agency's server cannot be reached.\n%1").arg(QString::fromUtf8(error.what()))
                .toStdString());
    } catch (const std::exception& error) {
        throw std::runtime_error(
            QStringLiteral("The Locked Forms cannot be opened: the agency's server cannot be reached.\n%1").arg(QString::fromUtf8(error.what()))
                .toStdString());
    }
    // Made only after the connection stands, and kept for the window's lifetime, so successive
    // sends share one client.
    HTTPRIO1 = std::make_shared<MNLOCSoapClient>(session.settings().agencyWebService());
}

Tfrmcompletedforms::~Tfrmcompletedforms()
{
    if (DATASNAPCONNECTION)
        DATASNAPCONNECTION->disconnect();
}

void Tfrmcompletedforms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt can deliver more than one show event to a window, for instance when it is hidden and
    // shown again; the list is set up on the first only.
    if (m_shown)
        return;
    // Set before FormShow runs, so a failure there is reported once and not repeated at the next
    // show.
    m_shown = true;
    guarded([this] { FormShow(); }, this);
}

void Tfrmcompletedforms::reject()
{
    // Exit and the Escape key both end here, so this test holds them off during a send; closeEvent
    // does the same for the title bar's close button.
    if (!m_sending)
        QDialog::reject();
}

void Tfrmcompletedforms::closeEvent(QCloseEvent* event)
{
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tfrmcompletedforms::FormShow()
{
    DBGrid1->fitColumns();
    requery();
    DBGrid1->setFocus();
}

void Tfrmcompletedforms::requery()
{
    // Reads the rows from the database again, so an assessment that is no longer Locked drops out
    // of the list.
    DBGrid1->fill(AssessmentRecords::of(Session::current()).list(RecordStatus::Locked, DBGrid1->columns()));
    // Nothing to act on in an empty list.
    const bool any = DBGrid1->rowCount() > 0;
    btnUnlock->setEnabled(any);
    btnOpen->setEnabled(any);
    btnSend->setEnabled(any);
}

qint64 Tfrmcompletedforms::currentFormId() const { return DBGrid1->currentFormId(); }

int Tfrmcompletedforms::rowCount() const { return DBGrid1->rowCount(); }

void Tfrmcompletedforms::btnOpenClick()
{
    // The button is disabled for an empty list, but a double click reaches this method without the
    // button, so the key is tested here as well.
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    AssessmentOpening::open({OpenMode::Locked, formId}, this);
}

void Tfrmcompletedforms::btnUnlockClick()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    if (Dialogs::askBeforeDestroying(Dialogs::Kind::Confirmation, QStringLiteral("Confirmation"), {Dialogs::Button::Yes, Dialogs::Button::No},
                                     Dialogs::Button::No, this)
        != Dialogs::Button::Yes)
        return;
    // Reached only after an explicit Yes; any other answer has returned and left the row Locked.
    AssessmentRecords::of(Session::current()).unlock(formId);
    requery();
}

void Tfrmcompletedforms::btnSendClick()
{
    const qint64 formId = currentFormId();
    if (formId == 0)
        return;
    Session& session = Session::current();
    // Declared before the send, which keeps a reference to it: locals are destroyed in reverse
    // order, so the splash outlives its user.
    SplashProcess splash(session.system().splashProgramPath());
    AssessmentSend send(session, *DATASNAPCONNECTION, HTTPRIO1, splash, this);
    {
        // No second press, and no closing, while the send waits for the servers.
        setEnabled(false);
        m_sending = true;
        // Runs when the inner block is left, by success or by exception. In the failing case that
        // is after the catch body, so the list is refreshed while the window is still disabled.
        // Enabling the window does not enable a button that requery() disabled by itself.
        const auto enable = qScopeGuard([this] {
            m_sending = false;
            setEnabled(true);
        });
        try {
            send.run(formId);
        } catch (...) {
            // The failed send may already have got a number, so it is kept on this path too.
            client = send.client();
            // The error box follows; the list shows what the failed send left.
            guarded([this] { requery(); }, this);
            // The send's own error goes on to the guard around the click; the refresh above has
            // its own guard, so a failure there cannot replace it.
            throw;
        }
    }
    client = send.client();
    requery();
}

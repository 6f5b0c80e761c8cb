#include "app/frmtendrel.h"

#include "app/CheckServerConnection.h"
#include "app/ColumnUpgrade.h"
#include "app/LocalDatabaseStart.h"
#include "isp/IspSend.h"
#include "app/SplashScreen.h"
#include "app/TransactionLog.h"
#include "app/frminfo.h"
#include "assessment/AssessmentRecords.h"
#include "assessment/Registration.h"
#include "isp/ISPForms.h"
#include "isp/ServicePlanRecord.h"
#include "lists/CompletedForms.h"
#include "lists/credChange.h"
#include "lists/frmbeforemnloc.h"
#include "lists/frmincompletedforms.h"
#include "platform/controls/ClickableImage.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalDatabase.h"
#include "platform/session/Session.h"
#include "platform/system/SystemFacts.h"
#include "platform/ui/Artwork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/StyleManager.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

namespace {

QPushButton* button(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

QLabel* label(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent, const QColor& color = {})
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    if (color.isValid())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

ClickableImage* picture(const QString& name, const QPixmap& pixmap, const QRect& geometry, QWidget* parent)
{
    auto* image = new ClickableImage(parent);
    image->setObjectName(name);
    image->setGeometry(geometry);
    image->setPixmap(pixmap);
    return image;
}

// The hint shows while the mouse is over the picture, and only then.
void bindHint(ClickableImage* image, const QString& hint)
{
    image->setHint(hint);
    QObject::connect(image, &ClickableImage::mouseEntered, image, [image] { image->setToolTip(image->hint()); });
    QObject::connect(image, &ClickableImage::mouseLeft, image, [image] {
        image->setToolTip(QString());
        QToolTip::hideText();
    });
}

}  // namespace

TTendrel::TTendrel(Session& session, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("Tendrel"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    guarded([this] { FormCreate(); }, this);
}

TTendrel::~TTendrel()
{
    if (Tendrel == this)
        Tendrel = nullptr;
}

void TTendrel::buildWindow()
{
    setWindowTitle(QStringLiteral("Tendrel"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(319, 359);
    centreWindow(this);

    auto* client = new QWidget(this);
    setCentralWidget(client);

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Welcome <windows username>"), QRect(16, 10, 287, 24), client);
    QFont greeting = Label2->font();
    greeting.setPixelSize(16);
    Label2->setFont(greeting);

    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Add New MNLOC"), QRect(16, 42, 287, 32), client);

    const QColor blue(0, 0, 255);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Pending MNLOCs"), QRect(48, 84, 150, 18), client, blue);
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("0"), QRect(220, 84, 60, 18), client);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Locked MNLOCs"), QRect(48, 106, 150, 18), client, blue);
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("0"), QRect(220, 106, 60, 18), client);

    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Pending MNLOCs"), QRect(16, 134, 287, 32), client);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Locked MNLOCs"), QRect(16, 174, 287, 32), client);
    Button2->setVisible(false);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("No Internet Connection Found"), QRect(16, 174, 258, 32), client, QColor(0xb0, 0, 0));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setVisible(false);
    Image1 = picture(QStringLiteral("Image1"), Artwork::retry(21), QRect(276, 179, 21, 21), client);
    Image1->setVisible(false);

    BtnFrm2060 = button(QStringLiteral("BtnFrm2060"), QStringLiteral("ISP Forms"), QRect(16, 214, 287, 32), client);
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Exit"), QRect(16, 254, 287, 32), client);

    auto* panel1 = new QFrame(client);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(16, 296, 40, 36);
    Image2 = picture(QStringLiteral("Image2"), Artwork::about(28), QRect(6, 4, 28, 28), panel1);

    auto* panel2 = new QFrame(client);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setGeometry(223, 296, 80, 36);
    Image3 = picture(QStringLiteral("Image3"), Artwork::transactionLog(28), QRect(6, 4, 28, 28), panel2);
    Image4 = picture(QStringLiteral("Image4"), Artwork::programOptions(28), QRect(46, 4, 28, 28), panel2);

    bindHint(Image2, QStringLiteral("About Tendrel"));
    bindHint(Image3, QStringLiteral("Transaction Log"));
    bindHint(Image4, QStringLiteral("Program Options"));

    // The panel is narrower than its text; the text is shown whole, from the right.
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusBar1Panel0"));
    StatusPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel->setContentsMargins(0, 0, 6, 0);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(StatusPanel, 1);
    setStatusBar(status);

    // Commands with shortcuts and no visible menu item. They stay visible and
    // enabled actions of the window (an invisible action never fires).
    estServerConnection1 = new QAction(QStringLiteral("Check Server Connection"), this);
    estServerConnection1->setObjectName(QStringLiteral("estServerConnection1"));
    estServerConnection1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    estServerConnection1->setShortcutContext(Qt::WindowShortcut);
    addAction(estServerConnection1);
    Transaction_Log = new QAction(QStringLiteral("Transaction Log"), this);
    Transaction_Log->setObjectName(QStringLiteral("Transaction_Log"));
    Transaction_Log->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    Transaction_Log->setShortcutContext(Qt::WindowShortcut);
    addAction(Transaction_Log);

    connect(Button1, &QPushButton::clicked, this, guard(this, [this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard(this, [this] { Button2Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard(this, [this] { Button4Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard(this, [this] { Button3Click(); }));
    connect(BtnFrm2060, &QPushButton::clicked, this, guard(this, [this] { BtnFrm2060Click(); }));
    connect(Image1, &ClickableImage::clicked, this, guard(this, [this] { Image1Click(); }));
    connect(Image2, &ClickableImage::clicked, this, guard(this, [this] { Image2Click(); }));
    connect(Image4, &ClickableImage::clicked, this, guard(this, [this] { Button5Click(); }));
    connect(Image3, &ClickableImage::clicked, this, guard(this, [this] { Transaction_LogClick(); }));
    connect(Transaction_Log, &QAction::triggered, this, guard(this, [this] { Transaction_LogClick(); }));
    connect(estServerConnection1, &QAction::triggered, this, guard(this, [this] { estServerConnection1Click(); }));
}

void TTendrel::FormCreate() { StyleManager::instance().applyStyle(); }

void TTendrel::setVisible(bool visible)
{
    // A file another program holds, or a damaged one, is told at once, with
    // nothing behind the message that could not work.
    if (visible && m_startRefused)
        return;
    if (visible && !m_localOpeningDone) {
        m_localOpeningDone = true;
        // Only one program at a time works in the database: a second start
        // said so and ends, once the program runs its events.
        m_startRefused = !claimLocalDatabaseAtStart(m_session, nullptr);
        if (m_startRefused) {
            m_startupDone = true;
            QTimer::singleShot(0, this, [this] { close(); });
            return;
        }
        openLocalDatabase();
    }
    QMainWindow::setVisible(visible);
}

void TTendrel::openLocalDatabase()
{
    // The audit rows the opening may write name the user.
    m_session.setUser(m_session.system().userName());
    // Nothing of the window is on the screen yet: the messages stand alone.
    guarded([this] { m_localOpen = openLocalDatabaseAtStart(m_session, nullptr) != nullptr; });
}

void TTendrel::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window is restored; start-up runs once.
    if (m_startupQueued)
        return;
    m_startupQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_startupFailed = !guarded([this] { FormShow(); }, this) || !m_localOpen;
        m_startupDone = true;
        activated();
    });
}

void TTendrel::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_startupDone) {
        // After a failed count its own error box would reactivate the window
        // and fail again; the next activation tries afresh.
        if (m_countFailed) {
            m_countFailed = false;
            return;
        }
        activated();
    }
}

void TTendrel::activated()
{
    if (!m_startupFailed) {
        guarded([this] { FormActivate(); }, this);
        return;
    }
    // The start's message named the problem (a bad local database, say):
    // the same one again at every activation would tell nothing new.
    try {
        FormActivate();
        m_startupFailed = false;
    } catch (const std::exception&) {
        m_countFailed = false;
    }
}

void TTendrel::FormShow()
{
    SystemFacts& system = m_session.system();
    user = system.userName();
    m_session.setUser(user);
    StatusPanel->setText(QStringLiteral("        Version Number: ") + system.fileVersionText(system.programFilePath()));
    KillSplashScreen();
    Label2->setText(QStringLiteral("Welcome - ") + user);
    showConnectionState();

    // The opening before the window showed said why when it failed, or the
    // nurse kept a damaged file: nothing more can work.
    if (!m_localOpen)
        return;
    Connection& local = m_session.localConnection();
    try {
        ServicePlanRecord::createTable(local);
        ColumnUpgrade::run(local);
        AssessmentRecords::ensureSendKeyColumn(local);
        IspSend::ensureSendKeyColumn(local);
        AssessmentRecords::ensureIndexes(local);
        AssessmentRecords::ensureLockGuard(local);
        // An older version could be ended between marking a sent row Completed and
        // removing it; the agency has each of those rows.
        AssessmentRecords::of(m_session).finishLeftCompleted();
    } catch (const DbError& e) {
        if (e.isDiskFull())
            throw LocalDatabase::diskFullAtStart(local.filePath(), LocalDatabase::StartStep::Prepare, e.details());
        throw;
    }

    if (Registration::isMissing(local)
        && Dialogs::confirm(QStringLiteral("No saved RN credentials found, would you like to enter them now? "),
                            {Dialogs::Button::Yes, Dialogs::Button::No}, this)
            == Dialogs::Button::Yes) {
        Button5Click();
    }
}

void TTendrel::FormActivate()
{
    if (m_counting)
        return;
    m_counting = true;
    const auto reset = qScopeGuard([this] { m_counting = false; });
    AssessmentRecords::Counts counts;
    try {
        counts = AssessmentRecords::of(m_session).counts();
    } catch (...) {
        m_countFailed = true;
        throw;
    }
    Label6->setText(QString::number(counts.locked));
    Label5->setText(QString::number(counts.pending));
    Button2->setEnabled(counts.locked != 0);
    Button4->setEnabled(counts.pending != 0);
}

bool TTendrel::IsConnected() const { return m_session.system().isConnected(); }

void TTendrel::KillSplashScreen() { SplashScreen(m_session.system(), m_session.clock()).killAtStartup(); }

void TTendrel::showConnectionState()
{
    const bool connected = IsConnected();
    Button2->setVisible(connected);
    Label3->setVisible(!connected);
    Image1->setVisible(!connected);
}

void TTendrel::Image1Click() { showConnectionState(); }

void TTendrel::Image2Click()
{
    forminfo = new Tforminfo(this);
    forminfo->show();
}

void TTendrel::Button1Click()
{
    formbeforemnloc = new Tformbeforemnloc(this);
    formbeforemnloc->exec();
    FormActivate();
}

void TTendrel::Button2Click()
{
    locked = true;
    // Creating the list connects to the agency's server; when it cannot, the list does not open.
    frmcompletedforms = new Tfrmcompletedforms(this);
    frmcompletedforms->exec();
    FormActivate();
    Button1->setFocus();
}

void TTendrel::Button4Click()
{
    IncompletedForms = new TIncompletedForms(this);
    locked = false;
    IncompletedForms->exec();
    FormActivate();
    Button1->setFocus();
}

void TTendrel::Button3Click() { close(); }

void TTendrel::BtnFrm2060Click()
{
    // The list connects to the agency's server as it is made; when that fails it does not open.
    ispviewer = new Tispviewer(this);
    ispviewer->exec();
}

void TTendrel::Transaction_LogClick()
{
    TransLog = new TTransLog(this);
    TransLog->exec();
}

void TTendrel::Button5Click()
{
    Form2 = new TForm2(this);
    Form2->show();
}

void TTendrel::estServerConnection1Click() { CheckServerConnection(m_session.settings(), this); }

void TTendrel::closeEvent(QCloseEvent* event)
{
    setWindowState(Qt::WindowNoState);
    event->accept();
    Tendrel = nullptr;
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}

#include "TestMain.h"

#include "CrashJournal.h"
#include "FakeClock.h"
#include "FakeSystem.h"
#include "FileModes.h"
#include "PlainUser.h"
#include "ScriptedDialogs.h"
#include "SmallDisk.h"
#include "SqliteDiskSpace.h"
#include "app/AssessmentOpener.h"
#include "app/LocalDatabaseStart.h"
#include "app/frmtendrel.h"
#include "assessment/AssessmentRecords.h"
#include "assessment/frmloc30.h"
#include "lists/WatchedEdit.h"
#include "lists/frmbeforemnloc.h"
#include "platform/controls/DBEdit.h"
#include "platform/data/Connection.h"
#include "platform/data/LocalDatabase.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/NewDatabaseFile.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/session/Session.h"
#include "platform/settings/Settings.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/ProgramLock.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

const QStringList kSuffixes {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
const QString kRegistrationQuestion = QStringLiteral("No saved RN credentials found, would you like to enter them now? ");
const QString kDealtWithAlready = QStringLiteral(
    "The damaged local database %1 has been dealt with already: another start of Tendrel has set it aside, or it was moved, "
    "since you were asked. Nothing was renamed.\n\nTendrel opens the database that is there now, or begins with an empty "
    "one if there is none.");
const QString kAlreadyOpen = QStringLiteral(
    "Tendrel is already open with the local database %1, so this start opens nothing: use the Tendrel window that is open "
    "already.");
constexpr int kBaseRows = 300;

// Each of a database's files that exists, by suffix, with its bytes.
using FileBytes = QMap<QString, QByteArray>;

FileBytes bytesOf(const QString& path)
{
    FileBytes bytes;
    for (const QString& suffix : kSuffixes) {
        QFile file(path + suffix);
        if (file.open(QIODevice::ReadOnly))
            bytes.insert(suffix, file.readAll());
    }
    return bytes;
}

QVariantMap client(const QString& last, const QString& first)
{
    return {{QStringLiteral("A0310A"), QStringLiteral("01")}, {QStringLiteral("A0500A"), first}, {QStringLiteral("A0500C"), last},
            {QStringLiteral("A0600A"), QStringLiteral("123456789")}, {QStringLiteral("A0700"), QStringLiteral("987654321")}};
}

void addPending(const Connection& db, const QString& last)
{
    QVariantMap row = client(last, QStringLiteral("Ann"));
    row.insert(QStringLiteral("status"), QStringLiteral("Pending"));
    const QStringList names = row.keys();
    Query::run(db,
               QStringLiteral("INSERT INTO mnloc30 (%1) VALUES (%2)")
                   .arg(names.join(QLatin1Char(',')), QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
               row.values());
}

// A nurse's database of some size: registered, with pending assessments
// written through to the file.
void fill(const Connection& db)
{
    LocalSchema::create(db);
    Query::run(db, QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'"));
    Transaction rows(db);
    for (int i = 0; i < kBaseRows; ++i)
        addPending(db, QStringLiteral("Base%1").arg(i));
    rows.commit();
    Query::scalar(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The files as a program that ends without closing leaves them: copied while
// its connection is still open, after `work` was committed.
void leaveAsACrashWould(const QString& path, const std::function<void(const Connection&)>& work)
{
    const QString live = path + QStringLiteral(".live");
    Connection db(live);
    fill(db);
    work(db);
    for (const QString& suffix : kSuffixes) {
        if (QFileInfo::exists(live + suffix))
            QVERIFY(QFile::copy(live + suffix, path + suffix));
    }
}

// What Add MNLOC leaves until its assessment window closes: a row without
// status, with its "Created" audit row.
qint64 createAsAddDoes(const Connection& db, const QVariantMap& columns)
{
    FakeClock clock;
    return AssessmentRecords(db, QStringLiteral("nurse"), clock).create(columns);
}

// 4,096 bytes of noise over a page in the middle of the file.
void damageTheMiddle(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator noiseOf(40);
    for (char& c : noise)
        c = char(noiseOf.bounded(256));
    QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
    QCOMPARE(file.write(noise), qint64(noise.size()));
}

// A damaged file whose nurse's last 30 changes are committed to its -wal
// alone, as a crash leaves them. The damage is in a table of its own, so
// that every committed row can still be read.
void makeDamagedWithLateWork(const QString& path)
{
    int ballastRoot = 0;
    int pageSize = 0;
    leaveAsACrashWould(path, [&](const Connection& db) {
        Query::run(db, QStringLiteral("CREATE TABLE ballast (x BLOB)"));
        for (int i = 0; i < 40; ++i)
            Query::run(db, QStringLiteral("INSERT INTO ballast VALUES (zeroblob(3000))"));
        ballastRoot = Query::scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ballast'")).toInt();
        pageSize = Query::scalar(db, QStringLiteral("PRAGMA page_size")).toInt();
        Query::scalar(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        for (int i = 0; i < 30; ++i)
            addPending(db, QStringLiteral("Late%1").arg(i));
    });
    QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    QFile file(path);
    QVERIFY(ballastRoot > 1 && file.open(QIODevice::ReadWrite) && file.seek(qint64(ballastRoot - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\xA5')), qint64(pageSize));
}

// The late rows a database or a set-aside file holds, read with SQLite.
int lateRowsIn(const QString& path)
{
    const Connection file(path, Connection::Mode::ReadOnly);
    return Query::scalar(file, QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE A0500C LIKE 'Late%'")).toInt();
}

// Makes the files a case names, at the path of the local database.
void makeFiles(const QString& path, const QString& files)
{
    const auto walker = [](const Connection& db) { addPending(db, QStringLiteral("Walker")); };
    if (files == QLatin1String("closed cleanly")) {
        Connection db(path);
        fill(db);
    } else if (files == QLatin1String("journals of a read")) {
        // A read leaves the -wal empty and the -shm holding its index; closing takes both away.
        const QStringList walAndShm {QStringLiteral("-wal"), QStringLiteral("-shm")};
        {
            const Connection db(path);
            fill(db);
            Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM mnloc30"));
            for (const QString& suffix : walAndShm)
                QVERIFY(QFile::copy(path + suffix, path + QStringLiteral(".left") + suffix));
        }
        for (const QString& suffix : walAndShm)
            QVERIFY(QFile::rename(path + QStringLiteral(".left") + suffix, path + suffix));
    } else if (files == QLatin1String("work in the -wal")) {
        leaveAsACrashWould(path, walker);
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    } else if (files == QLatin1String("damaged with a -wal")) {
        leaveAsACrashWould(path, walker);
        damageTheMiddle(path);
    } else if (files == QLatin1String("damaged")) {
        {
            Connection db(path);
            fill(db);
        }
        damageTheMiddle(path);
    } else if (files == QLatin1String("damaged with a journal")) {
        {
            Connection db(path);
            fill(db);
            Query::run(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        damageTheMiddle(path);
        leaveAJournalAsACrashWould(path, QStringLiteral("UPDATE RN_NAME SET S5M_RNSTATE = 'TX'"));
    } else if (files == QLatin1String("new rows left")) {
        Connection db(path);
        fill(db);
        createAsAddDoes(db, client(QStringLiteral("Doe"), QStringLiteral("Jane")));
        // The nurse had erased the names before the crash.
        const qint64 nameless = createAsAddDoes(db, client(QStringLiteral("Roe"), QStringLiteral("Rita")));
        Query::run(db, QStringLiteral("UPDATE mnloc30 SET A0500A = NULL, A0500C = NULL, A0600A = NULL, A0700 = NULL WHERE FORMID = ?"),
                   {nameless});
    }
}

// The files beside the database: each one's name, size and mode.
QStringList folderListing(const QString& path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList listing;
    const QString lockFile = QFileInfo(ProgramLock::lockFilePath(path)).fileName();
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // The program's own lock file, made by its first start.
        if (file.fileName() == lockFile)
            continue;
        listing.append(QStringLiteral("%1 %2 %3").arg(file.fileName(), QString::number(file.size()), modeOf(file.filePath())));
    }
    return listing;
}

// One start of the program on a database of the test's making.
struct Start {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<Settings> settings;
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    std::unique_ptr<Session> session;
    QPointer<TTendrel> window;

    // The database in `folder`, by default one of the test's own.
    explicit Start(const QString& folder = QString())
        : folder(folder.isEmpty() ? dir.path() : folder)
    {
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("config")));
        settings->setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), path());
        settings->sync();
    }
    ~Start() { stop(); }

    QString path() const { return QDir(folder).filePath(QStringLiteral("mloc.sqlite")); }
    // Where a damaged file goes, by the fake clock's day.
    QString setAsidePath() const { return dir.filePath(QStringLiteral("mloc-damaged-2026-03-14.sqlite")); }

    void run()
    {
        session = std::make_unique<Session>(*settings, system, clock);
        window = new TTendrel(*session);
        Tendrel = window;
        window->show();
        QTRY_VERIFY(window->startupDone());
    }
    void stop()
    {
        delete window.data();
        session.reset();
    }
    // The last names the Pending list shows, in its order, but the base's.
    QStringList pendingBeyondTheBase()
    {
        const AssessmentRecords::ListedRows rows =
            AssessmentRecords::of(*session).list(RecordStatus::Pending, {QStringLiteral("A0500C")});
        QStringList names;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (!rows.text(row, 0).startsWith(QLatin1String("Base")))
                names.append(rows.text(row, 0));
        }
        return names;
    }
    QStringList actions()
    {
        QStringList words;
        Query log(session->localConnection(), QStringLiteral("SELECT Action FROM transaction_log ORDER BY rowid"));
        log.exec();
        while (log.next())
            words.append(log.value(0).toString());
        return words;
    }
};

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

bool told(const char* what)
{
    std::string line;
    return std::getline(std::cin, line) && line == what;
}

void waitForTheEndOfInput()
{
    for (std::string rest; std::getline(std::cin, rest);) {
    }
}

// A session of the program in a child process, on the test's database file.
struct ChildSession {
    QTemporaryDir config;
    Settings settings {config.path()};
    FakeSystem system;
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session {settings, system, clock};

    explicit ChildSession(const QString& databasePath) { settings.setDatabasePath(QString::fromLatin1(Settings::kLocalAlias), databasePath); }
};

// The program in a process of its own, as a nurse uses it: Add New MNLOC,
// the assessment window, "Jr" typed as the suffix, the next page. It prints
// "ready" once the row holds the suffix, and waits in the window to be killed.
int newAssessmentChild(const QString& databasePath)
{
    ChildSession child(databasePath);
    installAssessmentOpener(child.session);
    const auto stop = [](const char* why) {
        std::printf("failed: %s\n", why);
        std::fflush(stdout);
        std::_Exit(1);
    };
    auto* main = new TTendrel(child.session);
    Tendrel = main;
    main->show();
    if (!QTest::qWaitFor([main] { return main->startupDone(); }, 60000) || !child.dialogs.verify())
        stop("the program did not start");

    bool added = false;
    bool typed = false;
    const Connection reader(databasePath, Connection::Mode::ReadOnly);
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, main, [&] {
        if (!added && formbeforemnloc && formbeforemnloc->isVisible()) {
            added = true;
            Tformbeforemnloc* add = formbeforemnloc;
            QApplication::setActiveWindow(add);
            add->cmbA0310A->setFocus();
            QTest::keyClick(add->cmbA0310A, Qt::Key_Down);
            QTest::keyClicks(add->DBEdit5, QStringLiteral("Jane"));
            QTest::keyClicks(add->DBEdit6, QStringLiteral("Doe"));
            add->JvDBMaskEdit1->setFocus();
            QTest::keyClicks(add->JvDBMaskEdit1, QStringLiteral("123456789"));
            QTest::keyClick(add->JvDBMaskEdit1, Qt::Key_Tab);
            if (!add->Button2->isEnabled())
                stop("Add MNLOC stayed disabled");
            // The click opens the assessment window modally: not from inside this timer's own run.
            QTimer::singleShot(0, add, [add] { QTest::mouseClick(add->Button2, Qt::LeftButton); });
            return;
        }
        if (!typed && formLOC30 && formLOC30->isVisible()) {
            typed = true;
            QApplication::setActiveWindow(formLOC30);
            auto* suffix = formLOC30->controlAs<DBEdit>(QStringLiteral("edtA0500D"));
            suffix->setFocus();
            QTest::keyClicks(suffix, QStringLiteral("Jr"));
            QTest::mouseClick(formLOC30->BtnPreviewNextPage, Qt::LeftButton);
            return;
        }
        if (typed && Query::scalar(reader, QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE A0500D = 'Jr'")).toInt() == 1) {
            act.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    act.start(10);
    main->Button1->click();
    stop("the windows closed");
    return 1;
}

// The first of two starts on one damaged file, in a process of its own. It
// says "asked" when it is asked to set the file aside and answers Yes once
// told "yes"; it says "started" once its new database is open, and on
// "write" puts a Pending assessment of "First" there, as its nurse's work,
// and says "written". It keeps the database open until its input ends.
int firstStartChild(const QString& databasePath)
{
    ChildSession child(databasePath);
    child.dialogs.expectContaining(Dialogs::Kind::Confirmation, QStringLiteral("Set it aside and begin with an empty database?"),
                                   Dialogs::Button::Yes, [&] {
                                       say("asked");
                                       if (!told("yes"))
                                           std::_Exit(1);
                                   });
    if (!claimLocalDatabaseAtStart(child.session, nullptr)) {
        say("refused");
        return 1;
    }
    const Connection* local = openLocalDatabaseAtStart(child.session, nullptr);
    if (!local || !child.dialogs.verify()) {
        say("failed");
        return 1;
    }
    say("started");
    if (!told("write"))
        return 1;
    addPending(*local, QStringLiteral("First"));
    say("written");
    waitForTheEndOfInput();
    return 0;
}

// A start that finds the damaged file and sets it aside, in a process of
// its own. Before step `stopAt` of the set-aside it kills itself, as kill -9
// or a power cut would end it; or, told to "wait" there, it says "waiting"
// and goes on once its input ends. It ends with 0 once the file is set aside.
int setAsideChild(const QString& databasePath, int stopAt, bool wait)
{
    ChildSession child(databasePath);
    try {
        const Connection local(child.settings, QString::fromLatin1(Settings::kLocalAlias));
    } catch (const LocalDatabase::DamagedDatabase& damaged) {
        int step = 0;
        const LocalDatabase::SetAside aside = LocalDatabase::setAside(damaged, child.clock.now().date(), [&] {
            if (++step != stopAt)
                return;
            if (!wait)
                ::raise(SIGKILL);
            std::printf("waiting\n");
            std::fflush(stdout);
            for (std::string rest; std::getline(std::cin, rest);) {
            }
        });
        return aside.outcome == LocalDatabase::SetAside::Outcome::SetAside ? 0 : 1;
    }
    return 1;
}

// A start of the program as a double click on its icon makes it: its main
// window, in a process of its own. It says "refused" when it was told that
// another Tendrel has the database (and shows nothing), or "opened" once its
// main window shows the database, where it then saves a Pending assessment
// of `last` and says "written"; it keeps the database open until its input ends.
int startChild(const QString& databasePath, const QString& last)
{
    ChildSession child(databasePath);
    const std::unique_ptr<TTendrel> main = std::make_unique<TTendrel>(child.session);
    Tendrel = main.get();
    main->show();
    if (!QTest::qWaitFor([&main] { return main->startupDone(); }, 60000)) {
        say("failed: the start did not end");
        return 1;
    }
    if (main->startRefused()) {
        const bool toldInWords = child.dialogs.shown()
            == QStringList {QStringLiteral("information \"%1\"").arg(kAlreadyOpen.arg(QDir::toNativeSeparators(databasePath)))};
        say(toldInWords && !main->isVisible() ? "refused" : "failed: refused without its words");
        return 0;
    }
    if (!main->isVisible()) {
        say("failed: the main window is not shown");
        return 1;
    }
    say("opened");
    addPending(child.session.localConnection(), last);
    say("written");
    waitForTheEndOfInput();
    return 0;
}

// A making of the local database in a process of its own, without the lock
// that keeps a second Tendrel out: it is held where `step` names, says
// "held" there and goes on when told "go". Then it saves a Pending assessment
// of "Child", says "written" and keeps the database open until its input ends.
int makingChild(const QString& databasePath, const QString& step)
{
    const NewDatabaseFile::Step heldAt = step == QLatin1String("whole") ? NewDatabaseFile::Step::Whole : NewDatabaseFile::Step::Named;
    NewDatabaseFile::setStepHook([heldAt](NewDatabaseFile::Step reached) {
        if (reached != heldAt)
            return;
        say("held");
        if (!told("go"))
            std::_Exit(1);
    });
    ChildSession child(databasePath);
    try {
        addPending(child.session.localConnection(), QStringLiteral("Child"));
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    say("written");
    waitForTheEndOfInput();
    return 0;
}

// The test's side of a child process: what it says, line by line, and what it is told.
class ChildProgram {
public:
    explicit ChildProgram(const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
        m_process.waitForStarted();
    }
    ~ChildProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    QString heard()
    {
        const bool said = QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 120000);
        return said && m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QStringLiteral("nothing");
    }
    void tell(const char* line) { m_process.write(QByteArray(line) + '\n'); }
    // Ends its input and waits for it to end: "ended" when it ended well.
    QString end()
    {
        m_process.closeWriteChannel();
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(120000))
            return QStringLiteral("still running");
        if (m_process.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("crashed");
        const QString rest = QString::fromUtf8(m_process.readAll()).trimmed();
        return m_process.exitCode() == 0 && rest.isEmpty() ? QStringLiteral("ended")
                                                           : QStringLiteral("exit code %1, said \"%2\"").arg(m_process.exitCode()).arg(rest);
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// The files a making leaves beside the database: none, whatever happened.
QStringList temporaryFilesBeside(const QString& path)
{
    return QFileInfo(path).absoluteDir().entryList({NewDatabaseFile::temporaryPrefix(path) + QStringLiteral("*")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
}

// The database at the path: whole, every table there, and the Pending rows but the base's.
QStringList wholeDatabaseRows(const QString& path)
{
    const Connection file(path, Connection::Mode::ReadOnly);
    if (Query::scalar(file, QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return {QStringLiteral("not whole")};
    for (const QString& table : LocalSchema::tableNames()) {
        if (file.columnNames(table).isEmpty())
            return {QStringLiteral("no table ") + table};
    }
    QStringList names;
    Query rows(file, QStringLiteral("SELECT A0500C FROM mnloc30 WHERE status = 'Pending' ORDER BY A0500C"));
    rows.exec();
    while (rows.next())
        names.append(rows.value(0).toString());
    return names;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Real files as a crash, a damage or another program leaves them, and one
    // start: what the nurse is asked, what becomes of the files, what the
    // Pending list shows.
    void startOnTheFilesLeftBehind_data()
    {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("held");     // by a second connection: "", "writing" or "reading too"
        QTest::addColumn<QString>("asked");    // "", "set aside: No", "set aside: Yes" or "in use"
        QTest::addColumn<QString>("bytes");    // "kept", "set aside" or "written"
        QTest::addColumn<QString>("pending");  // the count the main window shows
        QTest::addColumn<QStringList>("listed");  // the Pending list but the base's rows, when the file opened

        QTest::newRow("healthy, committed work in the -wal")
            << "work in the -wal" << "" << "" << "written" << QString::number(kBaseRows + 1) << QStringList {"Walker"};
        QTest::newRow("damaged, with a -wal: kept") << "damaged with a -wal" << "" << "set aside: No" << "kept" << "0" << QStringList();
        QTest::newRow("damaged, with a -wal: set aside")
            << "damaged with a -wal" << "" << "set aside: Yes" << "set aside" << "0" << QStringList();
        QTest::newRow("damaged, no -wal: kept") << "damaged" << "" << "set aside: No" << "kept" << "0" << QStringList();
        QTest::newRow("damaged, a crash's rollback journal")
            << "damaged with a journal" << "" << "set aside: No" << "kept" << "0" << QStringList();
        QTest::newRow("new assessments a crash left, with and without names")
            << "new rows left" << "" << "" << "written" << QString::number(kBaseRows + 2) << QStringList {"Doe", ""};
        QTest::newRow("held by a writer") << "new rows left" << "writing" << "in use" << "kept" << "0" << QStringList();
        QTest::newRow("held against readers too") << "new rows left" << "reading too" << "in use" << "kept" << "0" << QStringList();
    }
    void startOnTheFilesLeftBehind()
    {
        QFETCH(QString, files);
        QFETCH(QString, held);
        QFETCH(QString, asked);
        QFETCH(QString, bytes);
        QFETCH(QString, pending);
        QFETCH(QStringList, listed);
        Start start;
        const QString path = start.path();
        makeFiles(path, files);
        std::unique_ptr<Connection> holder;
        if (!held.isEmpty()) {
            holder = std::make_unique<Connection>(path);
            if (held == QLatin1String("reading too"))
                Query::run(*holder, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            Query::run(*holder, QStringLiteral("BEGIN EXCLUSIVE"));
            Query::scalar(*holder, QStringLiteral("SELECT COUNT(*) FROM mnloc30"));
        }
        FileBytes before = bytesOf(path);
        // A holder's index of its -wal is every reader's to use.
        if (holder)
            before.remove(QStringLiteral("-shm"));

        // Every message comes before the main window shows.
        const auto behindNothing = [&start] { QVERIFY(!start.window || !start.window->isVisible()); };
        const QString shownPath = QDir::toNativeSeparators(path);
        if (asked.startsWith(QLatin1String("set aside"))) {
            const bool yes = asked.endsWith(QLatin1String("Yes"));
            start.dialogs.expectContaining(Dialogs::Kind::Confirmation,
                                           QStringLiteral(").\n\nSet it aside and begin with an empty database? The file is kept in its "
                                                          "folder, renamed to mloc-damaged-2026-03-14.sqlite, so that it can be restored"),
                                           yes ? Dialogs::Button::Yes : Dialogs::Button::No, behindNothing);
            if (yes)
                start.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        } else if (asked == QLatin1String("in use")) {
            start.dialogs.expect(Dialogs::Kind::Error,
                                 QStringLiteral("The local database %1 is in use: another program holds it locked.\n\nClose the other "
                                                "program (or another Tendrel that has the same file open), then try again. Nothing in "
                                                "the file was changed.")
                                     .arg(shownPath),
                                 Dialogs::Button::Ok, behindNothing);
        }
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        if (asked.startsWith(QLatin1String("set aside"))) {
            const QString question = start.dialogs.shown().constFirst();
            QVERIFY2(question.startsWith(QStringLiteral("confirmation \"The local database %1 is damaged (").arg(shownPath)),
                     qPrintable(question));
        }

        if (bytes == QLatin1String("kept")) {
            FileBytes after = bytesOf(path);
            if (holder)
                after.remove(QStringLiteral("-shm"));
            QCOMPARE(after.keys(), before.keys());
            QVERIFY2(after == before, "the files were written");
        } else if (bytes == QLatin1String("set aside")) {
            QCOMPARE(bytesOf(start.setAsidePath()), before);
        }
        QCOMPARE(start.window->Label5->text(), pending);
        if (bytes != QLatin1String("kept"))
            QCOMPARE(start.pendingBeyondTheBase(), listed);
        if (files == QLatin1String("new rows left") && held.isEmpty()) {
            QCOMPARE(start.actions(), QStringList({"Created", "Created", "Recovered", "Recovered"}));
            QCOMPARE(Query::scalar(start.session->localConnection(), QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(), kBaseRows + 2);
        }
        start.stop();
        if (files == QLatin1String("work in the -wal")) {
            // Closed, the work is in the file itself.
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
            const Connection file(path, Connection::Mode::ReadOnly);
            QCOMPARE(Query::scalar(file, QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE A0500C = 'Walker'")).toInt(), 1);
        }
    }

    // A second start while the first asks whether to set a damaged file
    // aside is refused in words and touches nothing; the first sets the file
    // aside, begins a new database and its nurse works in it. Once the first
    // has ended, a start opens that database with her rows, and the damaged
    // file alone is set aside, once.
    void aSecondStartWhileTheFirstAsksAboutADamagedFileIsRefused()
    {
        Start second;
        const QString path = second.path();
        makeFiles(path, QStringLiteral("damaged"));
        const FileBytes damaged = bytesOf(path);
        ChildProgram first({QStringLiteral("--first-start-child"), path});
        QCOMPARE(first.heard(), QStringLiteral("asked"));

        second.dialogs.expect(Dialogs::Kind::Information, kAlreadyOpen.arg(QDir::toNativeSeparators(path)));
        second.run();
        VERIFY_DIALOGS(second.dialogs);
        QVERIFY(second.window->startRefused());
        QVERIFY(!second.window->isVisible());
        QCOMPARE(bytesOf(path), damaged);
        second.stop();

        first.tell("yes");
        QCOMPARE(first.heard(), QStringLiteral("started"));
        first.tell("write");
        QCOMPARE(first.heard(), QStringLiteral("written"));
        QCOMPARE(first.end(), QStringLiteral("ended"));
        QCOMPARE(QDir(second.dir.path()).entryList({QStringLiteral("*damaged*")}, QDir::Files),
                 QStringList {QStringLiteral("mloc-damaged-2026-03-14.sqlite")});
        QCOMPARE(bytesOf(second.setAsidePath()), damaged);

        second.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        second.run();
        VERIFY_DIALOGS(second.dialogs);
        QCOMPARE(second.window->Label5->text(), QStringLiteral("1"));
        QCOMPARE(second.pendingBeyondTheBase(), QStringList {QStringLiteral("First")});
    }

    // Two starts at once on a computer with no database yet, as a double
    // click twice on the icon makes them: whichever comes first opens the
    // database, the other says so in words and opens nothing. The file at the
    // path is whole and holds what the one that opened saved.
    void twoStartsAtOnceOpenOneDatabase()
    {
        for (int pair = 0; pair < 10; ++pair) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("Tendrel/mloc.sqlite"));
            ChildProgram a({QStringLiteral("--start-child"), path, QStringLiteral("A")});
            ChildProgram b({QStringLiteral("--start-child"), path, QStringLiteral("B")});
            const QString saidByA = a.heard();
            const QString saidByB = b.heard();
            QCOMPARE(QStringList({saidByA, saidByB}).join(QLatin1Char(' ')),
                     saidByA == QLatin1String("opened") ? QStringLiteral("opened refused") : QStringLiteral("refused opened"));
            QCOMPARE((saidByA == QLatin1String("opened") ? a : b).heard(), QStringLiteral("written"));
            QCOMPARE(a.end(), QStringLiteral("ended"));
            QCOMPARE(b.end(), QStringLiteral("ended"));
            QCOMPARE(wholeDatabaseRows(path), QStringList {saidByA == QLatin1String("opened") ? QStringLiteral("A") : QStringLiteral("B")});
            QCOMPARE(temporaryFilesBeside(path), QStringList());
        }
    }

    // A start while another Tendrel works in the database is refused in words,
    // shows nothing and ends; what the first saved is there once it ended,
    // closed or killed, and the next start opens the database as usual.
    void aSecondStartWhileTheFirstIsOpenIsRefused_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the first closed") << false;
        QTest::newRow("the first killed") << true;
    }
    void aSecondStartWhileTheFirstIsOpenIsRefused()
    {
        QFETCH(bool, killed);
        Start second;
        const QString path = second.path();
        ChildProgram first({QStringLiteral("--start-child"), path, QStringLiteral("First")});
        QCOMPARE(first.heard(), QStringLiteral("opened"));
        QCOMPARE(first.heard(), QStringLiteral("written"));

        second.dialogs.expect(Dialogs::Kind::Information, kAlreadyOpen.arg(QDir::toNativeSeparators(path)));
        second.run();
        VERIFY_DIALOGS(second.dialogs);
        QVERIFY(second.window->startRefused());
        QVERIFY(!second.window->isVisible());
        // The program ends as its main window closes.
        QTRY_VERIFY(Tendrel.isNull());
        second.stop();

        if (killed)
            first.kill();
        else
            QCOMPARE(first.end(), QStringLiteral("ended"));
        second.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        second.run();
        VERIFY_DIALOGS(second.dialogs);
        QVERIFY(!second.window->startRefused());
        QVERIFY(second.window->isVisible());
        QCOMPARE(second.pendingBeyondTheBase(), QStringList {QStringLiteral("First")});
    }

    // Two makings of a new database at once, the lock that keeps a second
    // Tendrel out left aside, one held while its file is whole and not yet
    // named, or named and not yet opened: the other makes or opens the
    // database meanwhile. Both work in the one database at the path, and
    // neither removes a file the other made.
    void twoMakingsAtOnceShareOneDatabase_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("held whole, before its name") << "whole";
        QTest::newRow("held named, before its opening") << "named";
    }
    void twoMakingsAtOnceShareOneDatabase()
    {
        QFETCH(QString, step);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        ChildProgram child({QStringLiteral("--making-child"), path, step});
        QCOMPARE(child.heard(), QStringLiteral("held"));
        QCOMPARE(QFileInfo::exists(path), step == QLatin1String("named"));

        ChildSession here(path);
        addPending(here.session.localConnection(), QStringLiteral("Parent"));
        // Into the file itself, as a checkpoint puts it at any moment: a -wal
        // read by whatever file has the name would hide a file put in its place.
        Query::scalar(here.session.localConnection(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        child.tell("go");
        QCOMPARE(child.heard(), QStringLiteral("written"));
        QCOMPARE(child.end(), QStringLiteral("ended"));
        here.session.closeLocalConnection();
        QCOMPARE(wholeDatabaseRows(path), QStringList({QStringLiteral("Child"), QStringLiteral("Parent")}));
        QCOMPARE(temporaryFilesBeside(path), QStringList());
    }

    // A start killed while its database was whole and not yet named leaves
    // no file at the path; the next start makes the database and takes away
    // what the killed one left.
    void aMakingKilledHalfWayLeavesNothingInTheWay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        ChildProgram child({QStringLiteral("--making-child"), path, QStringLiteral("whole")});
        QCOMPARE(child.heard(), QStringLiteral("held"));
        child.kill();
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(temporaryFilesBeside(path).size(), 1);

        ChildSession here(path);
        addPending(here.session.localConnection(), QStringLiteral("Parent"));
        here.session.closeLocalConnection();
        QCOMPARE(wholeDatabaseRows(path), QStringList {QStringLiteral("Parent")});
        QCOMPARE(temporaryFilesBeside(path), QStringList());
    }

    // The lock goes with the program that holds it, also while a program it
    // started (the splash) runs on; the lock file is its owner's alone.
    void theLockIsNotKeptByAProgramItStarted()
    {
        const UmaskScope usual(022);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mloc.sqlite"));
        auto held = std::make_unique<ProgramLock>(path);
        QCOMPARE(held->state(), ProgramLock::State::Held);
        QCOMPARE(ProgramLock(path).state(), ProgramLock::State::HeldElsewhere);
        ChildProgram started({QStringLiteral("--idle-child")});
        held.reset();
        QCOMPARE(ProgramLock(path).state(), ProgramLock::State::Held);
        QCOMPARE(started.end(), QStringLiteral("ended"));
        QCOMPARE(modeOf(ProgramLock::lockFilePath(path)), QStringLiteral("0600"));
    }

    // The damaged file the nurse was asked about is gone from its name before
    // she answers Yes, or is damaged no longer: nothing is renamed, she is
    // told, and the start goes on with what is there now, asking again about
    // a file that is damaged too. Another damaged file written over it in
    // place is still damaged, and is set aside.
    void aDamagedFileGoneOrRestoredBeforeTheAnswerIsNotSetAside_data()
    {
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("told");     // "dealt with", "readable" or ""
        QTest::addColumn<QString>("opened");   // "empty" or "the copy"
        QTest::addColumn<bool>("setAside");    // the file now at the name is set aside
        QTest::newRow("removed") << "removed" << "dealt with" << "empty" << false;
        QTest::newRow("replaced by another damaged file") << "replaced by a damaged file" << "dealt with" << "empty" << true;
        QTest::newRow("replaced by a healthy copy") << "replaced by a healthy copy" << "dealt with" << "the copy" << false;
        QTest::newRow("a healthy copy written over it in place") << "a healthy copy in place" << "readable" << "the copy" << false;
        QTest::newRow("another damaged file written over it in place") << "a damaged file in place" << "" << "empty" << true;
    }
    void aDamagedFileGoneOrRestoredBeforeTheAnswerIsNotSetAside()
    {
        QFETCH(QString, since);
        QFETCH(QString, told);
        QFETCH(QString, opened);
        QFETCH(bool, setAside);
        Start start;
        const QString path = start.path();
        const QString elsewhere = start.dir.filePath(QStringLiteral("elsewhere.sqlite"));
        const QString backup = start.dir.filePath(QStringLiteral("backup.sqlite"));
        makeFiles(path, QStringLiteral("damaged"));
        makeFiles(backup, QStringLiteral("closed cleanly"));
        const FileBytes first = bytesOf(path);
        const FileIdentity damagedFile = FileIdentity::of(path);
        const QByteArray notADatabase = QByteArray("Dear nurse,\n").repeated(400);
        const bool inPlace = since.endsWith(QLatin1String("in place"));
        const QString question = QStringLiteral("Set it aside and begin with an empty database? The file is kept in its folder, renamed "
                                                "to mloc-damaged-2026-03-14.sqlite");
        start.dialogs.expectContaining(Dialogs::Kind::Confirmation, question, Dialogs::Button::Yes, [&] {
            QFile backupFile(backup);
            QVERIFY(backupFile.open(QIODevice::ReadOnly));
            const QByteArray bytes = since.contains(QLatin1String("healthy")) ? backupFile.readAll() : notADatabase;
            if (!inPlace)
                QVERIFY(QFile::rename(path, elsewhere));
            if (since != QLatin1String("removed")) {
                // As cp writes over a file: the same file, with other bytes.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(file.write(bytes), qint64(bytes.size()));
            }
            QCOMPARE(FileIdentity::of(path) == damagedFile, inPlace);
        });
        const QString shownPath = QDir::toNativeSeparators(path);
        if (told == QLatin1String("dealt with"))
            start.dialogs.expect(Dialogs::Kind::Information, kDealtWithAlready.arg(shownPath));
        else if (told == QLatin1String("readable"))
            start.dialogs.expect(Dialogs::Kind::Information,
                                 QStringLiteral("The local database %1 is no longer damaged: it was checked again just before it would "
                                                "have been set aside, and it can be read now. Nothing was renamed.\n\nTendrel opens it "
                                                "as it is now.")
                                     .arg(shownPath));
        if (setAside && !inPlace)
            start.dialogs.expectContaining(Dialogs::Kind::Confirmation, QStringLiteral(" is not a database.\n\n") + question,
                                           Dialogs::Button::Yes);
        if (opened == QLatin1String("empty"))
            start.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        if (opened == QLatin1String("the copy")) {
            QCOMPARE(start.window->Label5->text(), QString::number(kBaseRows));
            QCOMPARE(start.pendingBeyondTheBase(), QStringList());
        } else {
            QCOMPARE(start.window->Label5->text(), QStringLiteral("0"));
        }
        if (!inPlace)
            QCOMPARE(bytesOf(elsewhere), first);
        if (setAside)
            QCOMPARE(bytesOf(start.setAsidePath()), FileBytes({{QString(), notADatabase}}));
        else
            QVERIFY(!QFileInfo::exists(start.setAsidePath()));
    }

    // A set-aside stopped at each of its steps (the damaged file, its -wal
    // and its -shm each get their new name, then lose the old one) by a kill
    // of the real program, then a start: the damaged file and its journals
    // are together under one name or the other at every step, the start
    // finishes the set-aside (or asks again while the file still has its
    // name), and the set-aside file holds every committed change while the
    // new database begins empty.
    void aSetAsideStoppedAtAnyStepLosesNothing_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("stillAtItsName");  // the file keeps its name at the stop
        QTest::newRow("before the -wal's new name") << 1 << true;
        QTest::newRow("before the -shm's new name") << 2 << true;
        QTest::newRow("before the file's new name") << 3 << true;
        QTest::newRow("before the file loses its old name") << 4 << true;
        QTest::newRow("before the -wal loses its old name") << 5 << false;
        QTest::newRow("before the -shm loses its old name") << 6 << false;
        QTest::newRow("not stopped") << 7 << false;
    }
    void aSetAsideStoppedAtAnyStepLosesNothing()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, stillAtItsName);
        Start start;
        const QString path = start.path();
        makeDamagedWithLateWork(path);
        const FileBytes before = bytesOf(path);
        QCOMPARE(before.keys(), QStringList({"", "-shm", "-wal"}));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--set-aside-child"), path, QString::number(stopAt)});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        if (stopAt < 7) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
        }
        // Whole under one name or the other at the stop.
        QCOMPARE(bytesOf(stillAtItsName ? path : start.setAsidePath()), before);

        if (stillAtItsName)
            start.dialogs.expectContaining(Dialogs::Kind::Confirmation,
                                           QStringLiteral("Set it aside and begin with an empty database? The file is kept in its "
                                                          "folder, renamed to mloc-damaged-2026-03-14.sqlite"),
                                           Dialogs::Button::Yes);
        start.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QStringLiteral("0"));
        QCOMPARE(Query::scalar(start.session->localConnection(), QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt(), 0);
        start.stop();
        QCOMPARE(QDir(start.dir.path()).entryList({QStringLiteral("mloc-damaged*")}, QDir::Files),
                 QStringList({"mloc-damaged-2026-03-14.sqlite", "mloc-damaged-2026-03-14.sqlite-shm", "mloc-damaged-2026-03-14.sqlite-wal"}));
        QCOMPARE(bytesOf(start.setAsidePath()), before);
        QCOMPARE(lateRowsIn(start.setAsidePath()), 30);
        QCOMPARE(lateRowsIn(path), 0);
    }

    // Another start that sets the file aside right now, held where its files
    // have both names, is left alone by this start's tidying: nothing of the
    // set-aside is taken away under it, and it finishes whole.
    void aSetAsideInProgressIsLeftAlone()
    {
        Start start;
        const QString path = start.path();
        makeDamagedWithLateWork(path);
        const FileBytes before = bytesOf(path);
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--set-aside-child"), path, QStringLiteral("4"), QStringLiteral("wait")});
        QVERIFY(other.waitForStarted());
        QVERIFY(QTest::qWaitFor([&other] { return other.canReadLine() || other.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("waiting"));
        QCOMPARE(bytesOf(start.setAsidePath()), before);

        LocalDatabase::rejoinSetAside(path);
        QCOMPARE(bytesOf(start.setAsidePath()), before);
        QCOMPARE(bytesOf(path), before);

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(bytesOf(start.setAsidePath()), before);
        QCOMPARE(bytesOf(path), FileBytes());
        QCOMPARE(lateRowsIn(start.setAsidePath()), 30);
    }

    // A start that meets a full disk, making the database or opening it, says
    // so in words and makes or changes nothing, whether the disk's bytes or
    // its file entries ran out; with room again the same start opens it.
    void aFullDiskIsToldAtStart_data()
    {
        QTest::addColumn<QString>("files");  // empty: a new database
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("step");            // the LocalDatabase::StartStep the message names
        QTest::addColumn<QStringList>("listed");  // the Pending list but the base's rows, once it opens
        QTest::addColumn<int>("fileEntries");     // left on a disk of the test's own, room aplenty; -1: no such disk
        QTest::addColumn<QString>("folder");      // on that disk, the database's folder: empty for its root, else one to be made
        const int create = int(LocalDatabase::StartStep::Create);
        const int open = int(LocalDatabase::StartStep::Open);
        const int prepare = int(LocalDatabase::StartStep::Prepare);
        QTest::newRow("new database, no room") << "" << qint64(0) << create << QStringList() << -1 << QString();
        QTest::newRow("new database, a few kilobytes") << "" << qint64(6000) << create << QStringList() << -1 << QString();
        QTest::newRow("closed cleanly, no room") << "closed cleanly" << qint64(0) << open << QStringList() << -1 << QString();
        // The crash's -shm is room enough for this start's own: the tables' upkeep meets the full disk.
        QTest::newRow("a crash's -wal and -shm, no room")
            << "work in the -wal" << qint64(0) << prepare << QStringList {"Walker"} << -1 << QString();
        QTest::newRow("new assessments a crash left, no room")
            << "new rows left" << qint64(0) << open << QStringList {"Doe", ""} << -1 << QString();
        QTest::newRow("new assessments a crash left, a few kilobytes")
            << "new rows left" << qint64(3000) << open << QStringList {"Doe", ""} << -1 << QString();
        QTest::newRow("new database, no file entries") << "" << qint64(0) << create << QStringList() << 0 << QString();
        QTest::newRow("new database, one file entry") << "" << qint64(0) << create << QStringList() << 1 << QString();
        QTest::newRow("closed cleanly, no file entries")
            << "closed cleanly" << qint64(0) << open << QStringList() << 0 << QString();
        QTest::newRow("new database in a folder to be made, no file entries")
            << "" << qint64(0) << create << QStringList() << 0 << "Tendrel";
    }
    void aFullDiskIsToldAtStart()
    {
        QFETCH(QString, files);
        QFETCH(qint64, room);
        QFETCH(int, step);
        QFETCH(QStringList, listed);
        QFETCH(int, fileEntries);
        QFETCH(QString, folder);
        SqliteDiskSpace disk;
        QVERIFY(disk.installed());
        std::optional<SmallDisk> entries;
        if (fileEntries >= 0)
            entries.emplace(16 * 1024 * 1024, 64);
        Start start(entries ? entries->filePath(folder) : QString());
        const QString path = start.path();
        makeFiles(path, files);
        const FileBytes bytes = bytesOf(path);
        if (entries)
            entries->useUpFileEntries(fileEntries);
        else
            disk.setRoom(room);
        const bool creating = files.isEmpty();
        const bool opened = step == int(LocalDatabase::StartStep::Prepare);
        const QString told = QString::fromUtf8(LocalDatabase::diskFullAtStart(path, LocalDatabase::StartStep(step), QString()).what());
        start.dialogs.expectContaining(Dialogs::Kind::Error, told + QStringLiteral("\n\nDetails: "), Dialogs::Button::Ok);
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        // Opened, the file is read as it is.
        QCOMPARE(start.window->Label5->text(), QString::number(opened ? kBaseRows + listed.size() : 0));
        start.stop();
        // What fit of a -wal's write is no commit: a few kilobytes may leave its start behind.
        // The -shm is only an index of the -wal, made anew by every first opening.
        // A file that opened had its -wal moved into it on closing, as always.
        FileBytes after = bytesOf(path);
        after.remove(QStringLiteral("-shm"));
        FileBytes kept = bytes;
        kept.remove(QStringLiteral("-shm"));
        if (room == 0 && !opened)
            QVERIFY2(after == kept, "the files were written");
        QCOMPARE(QFileInfo::exists(path), !creating);
        QCOMPARE(temporaryFilesBeside(path), QStringList());

        disk.unlimited();
        if (entries)
            entries->free();
        if (creating)
            start.dialogs.expect(Dialogs::Kind::Confirmation, kRegistrationQuestion, Dialogs::Button::No);
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QString::number((creating ? 0 : kBaseRows) + listed.size()));
        if (!creating)
            QCOMPARE(start.pendingBeyondTheBase(), listed);
        QCOMPARE(Query::scalar(start.session->localConnection(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A file the nurse may not write is told, and nothing is made beside it:
    // once the nurse allows what the message names, the next start opens it.
    void aReadOnlyFileOpensOnceMadeWritable_data()
    {
        QTest::addColumn<QString>("files");
        QTest::addColumn<QStringList>("readOnly");  // suffixes of the files made read-only
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("listed");  // the Pending list but the base's rows, once it opens

        const QString fileReadOnly = QStringLiteral(
            "The local database %1 cannot be written: the file is read-only for your user.\n\nAllow your user to write the file "
            "(or ask whoever looks after this computer), then start Tendrel again. Nothing in the file was changed.");
        QTest::newRow("closed cleanly") << "closed cleanly" << QStringList {""} << fileReadOnly << QStringList();
        QTest::newRow("with a crash's -wal and -shm") << "work in the -wal" << QStringList {""} << fileReadOnly << QStringList {"Walker"};
        // What a start of an earlier version left beside a read-only file.
        QTest::newRow("its -wal and -shm read-only")
            << "journals of a read" << QStringList {"-wal", "-shm"}
            << QStringLiteral("The local database %1 cannot be written: its journal files %1-wal and %1-shm are read-only for your "
                              "user.\n\nAllow your user to write %1-wal and %1-shm as well as the database file, then start Tendrel "
                              "again. Nothing in the file was changed.")
            << QStringList();
    }
    void aReadOnlyFileOpensOnceMadeWritable()
    {
        if (PlainUser::isSuperuser()) {
            PlainUser::runAsPlainUser();
            return;
        }
        QFETCH(QString, files);
        QFETCH(QStringList, readOnly);
        QFETCH(QString, told);
        QFETCH(QStringList, listed);
        Start start;
        const QString path = start.path();
        makeFiles(path, files);
        for (const QString& suffix : readOnly)
            QVERIFY(QFile::setPermissions(path + suffix, QFileDevice::ReadOwner));
        const QStringList before = folderListing(path);
        const FileBytes bytes = bytesOf(path);

        start.dialogs.expect(Dialogs::Kind::Error, told.arg(QDir::toNativeSeparators(path)), Dialogs::Button::Ok);
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QStringLiteral("0"));
        start.stop();
        QCOMPARE(folderListing(path), before);
        QVERIFY2(bytesOf(path) == bytes, "the files were written");

        for (const QString& suffix : readOnly)
            QVERIFY(QFile::setPermissions(path + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QString::number(kBaseRows + listed.size()));
        QCOMPARE(start.pendingBeyondTheBase(), listed);
    }

    // Another program that has a new assessment open (a Tendrel of an earlier
    // version, which takes no lock): its row has no status yet, like one a
    // crash left. This start leaves it to that program.
    void aNewAssessmentOpenInAnotherTendrelIsLeftToIt()
    {
        Start start;
        qint64 formId = 0;
        {
            Connection db(start.path());
            fill(db);
            formId = createAsAddDoes(db, client(QStringLiteral("Doe"), QStringLiteral("Jane")));
        }
        auto other = std::make_unique<Connection>(start.path());
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QString::number(kBaseRows));
        QVERIFY(Query::scalar(*other, QStringLiteral("SELECT status FROM mnloc30 WHERE FORMID = ?"), {formId}).isNull());
        QCOMPARE(start.actions(), QStringList {"Created"});
        start.stop();

        // That program ended without closing the window: alone, the next start takes the row back.
        other.reset();
        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QString::number(kBaseRows + 1));
        QCOMPARE(start.actions(), QStringList({"Created", "Recovered"}));
    }

    // kill -9 while a new assessment's window is open, after a page change
    // saved what the nurse typed; then a start.
    void aNewAssessmentSurvivesAKill()
    {
        Start start;
        {
            Connection db(start.path());
            LocalSchema::create(db);
            Query::run(db, QStringLiteral("UPDATE RN_NAME SET S5K_RNLASTNAME = 'Smith', S5L_RNLICNUMBER = 'RN1'"));
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--new-assessment-child"), start.path()});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        const QDeadlineTimer deadline(240000);
        while (!said.contains('\n') && child.state() == QProcess::Running && !deadline.hasExpired()) {
            child.waitForReadyRead(1000);
            said += child.readAll();
        }
        QCOMPARE(said.trimmed(), QByteArray("ready"));
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        start.run();
        VERIFY_DIALOGS(start.dialogs);
        QCOMPARE(start.window->Label5->text(), QStringLiteral("1"));
        QCOMPARE(start.pendingBeyondTheBase(), QStringList {"Doe"});
        QCOMPARE(Query::scalar(start.session->localConnection(), QStringLiteral("SELECT A0500D FROM mnloc30")).toString(), QStringLiteral("Jr"));
        QCOMPARE(start.actions(), QStringList({"Created", "Recovered"}));
    }
};

// The test; with "--new-assessment-child <database>" the program the kill
// test ends, with "--first-start-child <database>" the first of two starts,
// with "--set-aside-child <database> <step> [wait]" a set-aside stopped or
// held at a step, with "--start-child <database> <name>" a start as the icon
// makes it, with "--making-child <database> <whole|named>" a making held at a
// step, and with "--idle-child" a program that waits for the end of its input.
int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tendrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tendrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 3 && qstrcmp(argv[1], "--new-assessment-child") == 0)
        return newAssessmentChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--first-start-child") == 0)
        return firstStartChild(QString::fromLocal8Bit(argv[2]));
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], "--set-aside-child") == 0)
        return setAsideChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), argc == 5 && qstrcmp(argv[4], "wait") == 0);
    if (argc == 4 && qstrcmp(argv[1], "--start-child") == 0)
        return startChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && qstrcmp(argv[1], "--making-child") == 0)
        return makingChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 2 && qstrcmp(argv[1], "--idle-child") == 0) {
        waitForTheEndOfInput();
        return 0;
    }
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

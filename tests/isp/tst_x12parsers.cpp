/*
 * Builds 278 interchanges from a set of plans and has a Node script and a Perl script read each
 * one back, so that the writer is judged by code other than its own. Each data row carries a plan,
 * a sender, a locale and the values expected in the file. The test body builds the bytes, checks
 * their elements, saves them to a temporary file and hands its path to both scripts in turn. A
 * script that cannot run or ends badly comes back as text starting with ERROR, which fails the
 * row.
 */
#include "TestMain.h"
#include "X12Plans.h"

#include "isp/X12Request.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace X12Plans;

Q_DECLARE_METATYPE(X12PlanView)

// Each plan's interchange is read by two X12 parsers of other hands: node-x12
// in strict mode (header width, control numbers and segment counts; values
// read back by query) and X12::Parser with a loop description of the 278
// request (segment order and nesting).
namespace {

const QString kChecks = QString::fromLocal8Bit(qgetenv("TENDREL_X12_CHECKS"));

// Returns what the program prints, or a text that starts with ERROR. Nothing is thrown, so callers
// have to test for that prefix before they read the answer.
QString run(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return QStringLiteral("ERROR: %1 is not installed (scripts/deps installs it)").arg(program);
    QProcess p;
    p.start(path, arguments);
    // waitForFinished is also false when the process never started, so these conditions cover a
    // failed start, a run of more than 60 seconds, a crash and a script that reports an error by
    // its exit code.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A value that is not an array becomes an empty list, so a query left unanswered shows up as a
// failed comparison.
QStringList strings(const QJsonValue& values)
{
    QStringList out;
    for (const QJsonValue& v : values.toArray())
        out << v.toString();
    return out;
}

// What X12::Parser finds: the loops, each with its segments.
QStringList expectedLoops(bool meWaiver, bool um, int rows)
{
    // Each entry is the loop's name and then its segments in file order. The plan changes two
    // loops: the waiver adds a second REF to 2010C, and an assessment of either kind puts UM
    // before DTP in 2000E.
    QStringList loops {"ISA ISA", "GS GS", "ST ST BHT", "2000A HL", "2010A NM1", "2000B HL", "2010B NM1 REF PER",
                       "2000C HL", meWaiver ? "2010C NM1 REF REF DMG" : "2010C NM1 REF DMG",
                       um ? "2000E HL UM DTP MSG" : "2000E HL DTP MSG", "2010EA NM1"};
    for (int i = 0; i < rows; ++i)
        loops << QStringLiteral("2000F HL SV1");
    loops << "SE SE" << "GE GE" << "IEA IEA";
    return loops;
}

}  // namespace

class TestX12Parsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(kChecks).isDir(), "TENDREL_X12_CHECKS names no folder"); }

    void interchangesPassBothParsers_data()
    {
        QTest::addColumn<X12PlanView>("plan");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("sv101");
        QTest::addColumn<QStringList>("sv102");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("coordinator");
        QTest::addColumn<QString>("msg");
        // The count SE01 has to give, ST and SE included: 17 for the bare plan, 1 more for the
        // waiver's REF, 1 more for UM and 2 (HL and SV1) for each service line. The crafted plan
        // has them all and two lines: 17 + 1 + 1 + 4 = 23.
        QTest::addColumn<int>("se");

        QTest::newRow("crafted plan") << crafted() << "SENDERID" << "en_US"
                                      << QStringList {"HC:S5125:U3:99:99:UC", "HC:T2028"}
                                      << QStringList {"10.50", "1200.00"} << "SMITH" << "Jane Doe"
                                      << "2H1700AMFPD2" << 23;
        QTest::newRow("no rows") << bare() << "SENDERID" << "en_US" << QStringList {} << QStringList {} << "SMITH"
                                 << "Pat Lee" << "H1700    " << 17;

        X12PlanView row13 = bare();
        row13.row(13) = {true, false, QStringLiteral("40"), Money::parse(QStringLiteral("18.25")), {}};
        QTest::newRow("row 13, CDS off") << row13 << "SENDERID" << "en_US" << QStringList {"HC:S5151:99:U3"}
                                         << QStringList {"18.25"} << "SMITH" << "Pat Lee" << "H1700    " << 19;
        // The test row above holds its own copy, so the plan can be changed and used again. The
        // box does not alter the code of row 13; the 20th segment is the UM that initial brings.
        row13.row(13).cds = true;
        row13.initial = true;
        QTest::newRow("row 13, CDS on") << row13 << "SENDERID" << "en_US" << QStringList {"HC:S5151:99:U3"}
                                        << QStringList {"18.25"} << "SMITH" << "Pat Lee" << "H1700    " << 20;

        QTest::newRow("15-character sender") << bare() << "SENDER678901234" << "en_US" << QStringList {}
                                             << QStringList {} << "SMITH" << "Pat Lee" << "H1700    " << 17;

        // Separators cannot be typed (the writer refuses them); the punctuation a name may hold passes.
        X12PlanView typed = bare();
        typed.lastName = QStringLiteral("O'Brien-Smith Jr.");
        typed.serviceCoordinator = QStringLiteral("Kim & Ray / #2 (REF)");
        typed.row(5) = {true, true, QStringLiteral("2"), Money::parse(QStringLiteral("3")), {}};
        QTest::newRow("name with punctuation") << typed << "SENDERID" << "en_US" << QStringList {"HC:S9129:U3:99:99:UC"}
                                               << QStringList {"3.00"} << "O'BRIEN-SMITH JR." << "Kim & Ray / #2 (REF)"
                                               << "H1700    " << 19;

        X12PlanView comma = bare();
        comma.reassessment = true;
        comma.meWaiver = true;
        // Row 9 carries a typed annual cost and neither units nor rate, row 29 is priced by its
        // rate. Both amounts have to come out with a point under a locale that writes a comma.
        comma.row(9) = {true, false, {}, {}, Money::parse(QStringLiteral("1,234.5"))};
        comma.row(29) = {true, false, QStringLiteral("7"), Money::parse(QStringLiteral("10.5")), {}};
        QTest::newRow("comma locale") << comma << "SENDERID" << "de_DE" << QStringList {"HC:T2028", "HC:H2023:U3:U3"}
                                      << QStringList {"1234.50", "10.50"} << "SMITH" << "Pat Lee" << "H1700    " << 23;

        X12PlanView all = bare();
        // Even rows have the CDS box on and take the second code of the table, odd rows the first.
        // Rate and annual cost are both 1, so the amount is 1.00 whichever of the two a row uses.
        for (int r = 1; r <= X12PlanView::kRows; ++r)
            all.row(r) = {true, r % 2 == 0, QStringLiteral("1"), Money::parse(QStringLiteral("1")), Money::parse(QStringLiteral("1"))};
        QStringList codes;
        for (int r = 1; r <= X12PlanView::kRows; ++r)
            codes << (r % 2 == 0 ? procedureTable().value(r).second : procedureTable().value(r).first);
        QTest::newRow("all 30 rows") << all << "SENDERID" << "en_US" << codes << QStringList(30, QStringLiteral("1.00"))
                                     << "SMITH" << "Pat Lee" << "H1700    " << 77;
    }
    void interchangesPassBothParsers()
    {
        QFETCH(X12PlanView, plan);
        QFETCH(QString, sender);
        QFETCH(QString, locale);
        QFETCH(QStringList, sv101);
        QFETCH(QStringList, sv102);
        QFETCH(QString, lastName);
        QFETCH(QString, coordinator);
        QFETCH(QString, msg);
        QFETCH(int, se);

        X12Settings s = settings();
        s.sender = sender;
        const QByteArray x12 = buildUnder(locale, plan, s);
        const QStringList problems = elementProblems(x12);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("278.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(x12);
        out.close();

        // A plain reference reads that element from each segment of its kind. The form with a
        // condition reads it from the NM1 whose NM101 is IL, since other NM1 segments hold
        // organisations.
        const QStringList queries {"ISA06", "GS02", "SE01", "HL01", "HL02", "HL03", "SV101", "SV102", "SV104",
                                   R"(NM103:NM101["IL"])", R"(NM109:NM101["IL"])", "PER02", "MSG01"};
        const QString answer = run(QStringLiteral("node"), QStringList {QDir(kChecks).filePath(QStringLiteral("check278.js")), file} + queries);
        QVERIFY2(!answer.startsWith(QLatin1String("ERROR")), qPrintable(answer));
        const QJsonObject values = QJsonDocument::fromJson(answer.toUtf8()).object();
        // ISA06 has a fixed width of 15 and is filled up with blanks, while GS02 holds the sender
        // at its own length.
        QCOMPARE(strings(values["ISA06"]), QStringList {sender.left(15).leftJustified(15)});
        QCOMPARE(strings(values["GS02"]), QStringList {sender});
        QCOMPARE(strings(values["SE01"]), QStringList {QString::number(se)});
        // HL 1 to 4 form a chain, each the child of the one before. Service lines start at 5 and
        // hang from HL 4: two rows give the numbers 1 to 6 with the parents none, 1, 2, 3, 4, 4.
        QStringList hl {"1", "2", "3", "4"}, parents {"", "1", "2", "3"}, levels {"20", "21", "22", "EV"};
        for (int i = 0; i < sv101.size(); ++i) {
            hl << QString::number(5 + i);
            parents << QStringLiteral("4");
            levels << QStringLiteral("SS");
        }
        QCOMPARE(strings(values["HL01"]), hl);
        QCOMPARE(strings(values["HL02"]), parents);
        QCOMPARE(strings(values["HL03"]), levels);
        QCOMPARE(strings(values["SV101"]), sv101);
        QCOMPARE(strings(values["SV102"]), sv102);
        QCOMPARE(strings(values["SV104"]).size(), sv101.size());
        QCOMPARE(strings(values[R"(NM103:NM101["IL"])"]), QStringList {lastName});
        QCOMPARE(strings(values[R"(NM109:NM101["IL"])"]), QStringList {plan.medicaid});
        QCOMPARE(strings(values["PER02"]), QStringList {coordinator});
        QCOMPARE(strings(values["MSG01"]), QStringList {msg});

        const QString loops = run(QStringLiteral("perl"), {QDir(kChecks).filePath(QStringLiteral("loops278.pl")),
                                                           QDir(kChecks).filePath(QStringLiteral("278_005010X217_Req.cf")), file});
        QVERIFY2(!loops.startsWith(QLatin1String("ERROR")), qPrintable(loops));
        QCOMPARE(loops.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expectedLoops(plan.meWaiver, plan.initial || plan.reassessment, int(sv101.size())));
    }
};

TENDREL_TEST_MAIN(TestX12Parsers)
#include "tst_x12parsers.moc"

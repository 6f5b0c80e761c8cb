// The ICD-10 lookup over a full code set: a generated order file in the
// published layout (86,000 lines) loaded by the importer as an agency loads
// it. Opening the dialog to its first rows, each keystroke to the first rows
// of its search, and in a fresh process the memory the open dialog holds.

#include "Figures.h"
#include "Installation.h"

#include "Icd10OrderFile.h"
#include "assessment/formICD10Lookup.h"
#include "tools/refdb/ReferenceImport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace bench {
namespace {

constexpr int kFullSize = 86000;

// What a nurse types: a code, character by character, then the box emptied;
// then a description the same way.
struct Keystroke {
    int searchBy;  // 0 code, 1 name
    QChar key;     // QChar() empties the box
};

QList<Keystroke> keystrokes()
{
    QList<Keystroke> keys;
    for (const QChar c : QStringLiteral("S72.0"))
        keys.append({0, c});
    keys.append({0, QChar()});
    for (const QChar c : QStringLiteral("fracture of"))
        keys.append({1, c});
    keys.append({1, QChar()});
    for (const QChar c : QStringLiteral("zq"))
        keys.append({1, c});
    keys.append({1, QChar()});
    return keys;
}

QString makeReference(const QTemporaryDir& dir, int lines)
{
    const QString order = dir.filePath(QStringLiteral("icd10cm_order.txt"));
    QFile file(order);
    check(file.open(QIODevice::WriteOnly), QStringLiteral("the order file could not be written"));
    file.write(Icd10OrderFile::generate(lines));
    file.close();
    const QString path = dir.filePath(QStringLiteral("mref.sqlite"));
    const ReferenceImport::Loaded loaded = ReferenceImport::importIntoDatabase(path, {order, QString()});
    check(loaded.codes == lines, QStringLiteral("%1 codes loaded, not %2").arg(loaded.codes).arg(lines));
    return path;
}

// The dialog shown with its first rows drawn.
std::unique_ptr<TfrmICD10Lookup> openLookup(Installation& in)
{
    auto lookup = std::make_unique<TfrmICD10Lookup>(in.db.settings());
    lookup->show();
    settle();
    return lookup;
}

void checkFirstRows(const TfrmICD10Lookup& lookup, const QString& what)
{
    const QAbstractItemModel* rows = lookup.grICD10->model();
    check(rows->rowCount() > 0 && rows->data(rows->index(0, 0)).toString() == QLatin1String("A00"),
          QStringLiteral("%1: the first row is not A00").arg(what));
}

// One keystroke to its first rows drawn.
double type(TfrmICD10Lookup& lookup, const Keystroke& key)
{
    lookup.cmbSearchBy->setCurrentIndex(key.searchBy);
    return timeMs([&] {
        if (key.key.isNull())
            lookup.txtSearch->clear();
        else
            QTest::keyClick(lookup.txtSearch, key.key.toLatin1());
        settle();
    });
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

}  // namespace

void lookupFigures(const Options& options, const Report& report)
{
    const int lines = options.quick ? 3000 : kFullSize;
    QTemporaryDir dir;
    const QString reference = makeReference(dir, lines);
    Installation in;
    in.db.settings().setDatabasePath(QStringLiteral("mRefDB"), reference);
    const QString size = QString::number(lines);

    delete openLookup(in).release();  // the first dialog of the process pays Qt's own first costs
    settle();
    Figure open {QStringLiteral("lookup.icd10.open@") + size, QStringLiteral("ms"), {}, {}, {}};
    Figure keystroke {QStringLiteral("lookup.icd10.keystroke@") + size, QStringLiteral("ms"), {}, {}, {}};
    Figure slowest {QStringLiteral("lookup.icd10.keystroke-slowest@") + size, QStringLiteral("ms"), {}, {}, {}};
    for (int run = 0; run < options.repetitions; ++run) {
        std::unique_ptr<TfrmICD10Lookup> lookup;
        open.samples.push_back(timeMs([&] { lookup = openLookup(in); }));
        checkFirstRows(*lookup, QStringLiteral("opening"));
        double worst = 0;
        for (const Keystroke& key : keystrokes()) {
            const double ms = type(*lookup, key);
            keystroke.samples.push_back(ms);
            worst = std::max(worst, ms);
        }
        slowest.samples.push_back(worst);
        checkFirstRows(*lookup, QStringLiteral("the emptied box"));
        lookup->cmbSearchBy->setCurrentIndex(0);
        lookup->txtSearch->setText(QStringLiteral("A01"));
        check(lookup->grICD10->model()->rowCount() > 0
                  && lookup->grICD10->model()->data(lookup->grICD10->model()->index(0, 0)).toString() == QLatin1String("A01"),
              QStringLiteral("the code search lists no A01 first"));
        lookup.reset();
        settle();
    }
    report(open);
    report(keystroke);
    report(slowest);

    Figure memory {QStringLiteral("lookup.icd10.memory@") + size, QStringLiteral("MB"), {}, {}, {}};
    for (int run = 0; run < std::max(1, options.repetitions / 2); ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("icd10"), reference});
        check(child.waitForFinished(300000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
              QStringLiteral("the lookup's child process failed"));
        memory.samples.push_back(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().toDouble());
    }
    report(memory);
    check(in.dialogs.shown().isEmpty(), QStringLiteral("the lookup showed boxes: ") + in.dialogs.shown().join(QStringLiteral("; ")));
}

// A child process: what the process holds more while the dialog is open and
// searched than before it opened (the most it held, against what it held before).
int icd10Child(const QString& reference)
{
    Installation in;
    in.db.settings().setDatabasePath(QStringLiteral("mRefDB"), reference);
    {
        // Qt's own first costs of a dialog with a grid (style, fonts) are not the lookup's.
        QDialog warm;
        auto* grid = new QTableView(&warm);
        grid->resize(200, 200);
        warm.show();
        settle();
    }
    settle();
    const double before = residentMb();
    std::unique_ptr<TfrmICD10Lookup> lookup = openLookup(in);
    for (const Keystroke& key : keystrokes())
        type(*lookup, key);
    checkFirstRows(*lookup, QStringLiteral("the child's dialog"));
    printf("%.3f\n", peakResidentMb() - before);
    fflush(stdout);
    return 0;
}

}  // namespace bench

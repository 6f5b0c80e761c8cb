// The benchmark program: measures the figures the program's speed and memory
// goals are judged by, each with the floor it is compared with, measured in
// the same run, and checks that what it measured happened. It prints one line
// per figure and, with --json, writes the same figures to a file.
//
//   tendrel_bench [--quick] [--repetitions N] [--assessments N] [--only PREFIX] [--json FILE]

#include "Figures.h"

#include "platform/ui/StyleManager.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cstdio>

namespace {

using namespace bench;

// Makes the text line of one figure. The floor part is added only when floor samples were taken.
QString line(const Figure& f)
{
    const QString unit = f.unit;
    // The name is padded on the right to 34 characters and the numbers on the left to 9, so the
    // lines form columns. The unit fills both places marked %3.
    QString text = QStringLiteral("%1 median %2 %3  min %4 %3").arg(f.name, -34).arg(median(f.samples), 9, 'f', 2).arg(unit).arg(minimum(f.samples), 9, 'f', 2);
    if (!f.floor.empty()) {
        const double floor = median(f.floor);
        // The ratio compares the medians: 30 ms over a floor of 12 ms prints 2.50x. A floor of
        // zero prints 0.00x instead of dividing by it.
        text += QStringLiteral("  floor (%1) %2 %3  ratio %4x").arg(f.floorName).arg(floor, 0, 'f', 2).arg(unit).arg(floor > 0 ? median(f.samples) / floor : 0, 0, 'f', 2);
    }
    return text;
}

// Holds the same figures as the printed line, but unrounded and with the number of runs. The keys
// "floor" and "ratio" are absent when there was no floor, so a reader must treat them as optional.
QJsonObject json(const Figure& f)
{
    QJsonObject o {{QStringLiteral("name"), f.name},
                   {QStringLiteral("unit"), f.unit},
                   {QStringLiteral("median"), median(f.samples)},
                   {QStringLiteral("min"), minimum(f.samples)},
                   {QStringLiteral("runs"), int(f.samples.size())}};
    if (!f.floor.empty()) {
        const double floor = median(f.floor);
        o.insert(QStringLiteral("floor"), QJsonObject {{QStringLiteral("name"), f.floorName},
                                                       {QStringLiteral("median"), floor},
                                                       {QStringLiteral("min"), minimum(f.floor)}});
        o.insert(QStringLiteral("ratio"), floor > 0 ? median(f.samples) / floor : 0);
    }
    return o;
}

// What the command line asked for: child holds the words after --child, and valid turns false at
// the first argument that is not understood.
struct Arguments {
    Options options;
    QString json;
    QStringList child;
    bool valid = true;
};

Arguments parse(const QStringList& args)
{
    Arguments a;
    bool repetitionsGiven = false;
    bool sizeGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args.at(i);
        // Empty when there is no further argument, so an option given last without its value ends
        // in the invalid branch.
        const QString next = args.value(i + 1);
        if (arg == QLatin1String("--child")) {
            // The rest belongs to the child process and is handed on unread, so options for this
            // parser must come before --child.
            a.child = args.mid(i + 1);
            break;
        }
        if (arg == QLatin1String("--quick")) {
            a.options.quick = true;
        } else if (arg == QLatin1String("--repetitions") && next.toInt() > 0) {
            // toInt gives 0 for text that is no number, so "--repetitions abc" is refused just as
            // "--repetitions 0" is.
            a.options.repetitions = next.toInt();
            repetitionsGiven = true;
            ++i;
        } else if (arg == QLatin1String("--assessments") && next.toInt() > 0) {
            a.options.assessments = next.toInt();
            sizeGiven = true;
            ++i;
        } else if (arg == QLatin1String("--only") && !next.isEmpty()) {
            a.options.only = next;
            ++i;
        } else if (arg == QLatin1String("--json") && !next.isEmpty()) {
            a.json = next;
            ++i;
        } else {
            a.valid = false;
        }
    }
    // Applied after the loop so that the order of the options does not matter: "--quick
    // --repetitions 3" and "--repetitions 3 --quick" both give 3 repetitions and 500 assessments.
    if (a.options.quick) {
        a.options.repetitions = repetitionsGiven ? a.options.repetitions : 1;
        a.options.assessments = sizeGiven ? a.options.assessments : 500;
    }
    return a;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tendrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Tendrel"));
    // The figures open and close windows one after another; without this, closing the last one
    // would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    const Arguments args = parse(QCoreApplication::arguments());
    if (!args.valid) {
        fprintf(stderr, "usage: tendrel_bench [--quick] [--repetitions N] [--assessments N] [--only PREFIX] [--json FILE]\n");
        return 2;
    }
    try {
        if (!args.child.isEmpty()) {
            // The start figures' copies start as the program does, in a home of their own.
            if (args.child.first() != QLatin1String("start") && args.child.first() != QLatin1String("minimal")) {
                // Test mode moves Qt's standard paths to separate test locations, away from the
                // user's own files. It has to come before anything looks up such a path.
                QStandardPaths::setTestModeEnabled(true);
                StyleManager::instance().selectStartupStyle();
            }
            return runChild(args.child);
        }
        QStandardPaths::setTestModeEnabled(true);
        StyleManager::instance().selectStartupStyle();

        QJsonArray figures;
        // Each line is printed and flushed at once, so figures measured before a failed check are
        // still seen. The JSON is only gathered here and written after all groups, so a failed run
        // writes no file.
        const Report report = [&](const Figure& figure) {
            printf("%s\n", qPrintable(line(figure)));
            fflush(stdout);
            figures.append(json(figure));
        };
        // A group is listed once for each kind of figure name it can be asked for by, which is why
        // windowFigures and others stand here more than once.
        const QList<std::pair<QString, void (*)(const Options&, const Report&)>> groups {
            {QStringLiteral("window"), windowFigures}, {QStringLiteral("window"), startFigures}, {QStringLiteral("rule"), windowFigures}, {QStringLiteral("validate"), windowFigures}, {QStringLiteral("print"), printFigures},
            {QStringLiteral("main"), listFigures},     {QStringLiteral("pending"), listFigures}, {QStringLiteral("start"), startFigures}, {QStringLiteral("lookup"), lookupFigures}};
        QList<void (*)(const Options&, const Report&)> done;
        for (const auto& [prefix, group] : groups) {
            // The match works both ways: "--only win" is the start of a prefix, and "--only
            // window.post" starts with one. The choice is by group, so the second still runs every
            // figure of the groups under "window".
            const bool wanted = args.options.only.isEmpty() || prefix.startsWith(args.options.only) || args.options.only.startsWith(prefix);
            // The same function can match under several prefixes; the list of those done keeps it
            // from being measured twice.
            if (wanted && !done.contains(group)) {
                done.append(group);
                group(args.options, report);
            }
        }
        if (!args.json.isEmpty()) {
            QFile out(args.json);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                fprintf(stderr, "cannot write %s\n", qPrintable(args.json));
                return 1;
            }
            out.write(QJsonDocument(QJsonObject {{QStringLiteral("quick"), args.options.quick},
                                                 {QStringLiteral("repetitions"), args.options.repetitions},
                                                 {QStringLiteral("assessments"), args.options.assessments},
                                                 {QStringLiteral("figures"), figures}})
                          .toJson());
        }
    } catch (const CheckFailed& failed) {
        // A failed check ends the whole run, so the groups after it are not measured.
        fprintf(stderr, "check failed: %s\n", failed.what());
        return 1;
    } catch (const std::exception& error) {
        fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The main window's counts and the Pending Forms list over many local assessments.

#include "Figures.h"
#include "FilledRecord.h"
#include "Installation.h"

#include "app/frmtendrel.h"
#include "lists/frmincompletedforms.h"
#include "platform/data/ColumnCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlNames.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace bench {
namespace {

// `rows` full assessments: one filled record copied, then the statuses the
// lists meet: mostly "Pending", some "Locked" and "Completed", a few with
// more words around them, a few without any.
void fillAssessments(Installation& in, int rows)
{
    in.db.insertAssessment(filledRecord());
    QStringList names;
    for (const Column& column : ColumnCatalog::mnloc30().columns()) {
        if (column.type != Column::Type::AutoInc)
            names.append(quoteIdentifier(column.name));
    }
    const QString list = names.join(QLatin1Char(','));
    int have = 1;
    while (have < rows) {
        const int more = std::min(have, rows - have);
        in.db.run(statementWithNames(QStringLiteral("INSERT INTO mnloc30 (%1) SELECT %1 FROM mnloc30 ORDER BY FORMID LIMIT ?"), {list}),
                  {more});
        have += more;
    }
    in.db.run(QStringLiteral("UPDATE mnloc30 SET status = CASE FORMID % 20"
                             " WHEN 0 THEN 'Locked' WHEN 1 THEN 'Locked' WHEN 2 THEN 'Locked' WHEN 3 THEN 'Locked'"
                             " WHEN 4 THEN 'Completed' WHEN 5 THEN 'Completed' WHEN 6 THEN NULL WHEN 7 THEN ''"
                             " WHEN 8 THEN 'Pending review' WHEN 9 THEN 'pending' ELSE 'Pending' END"));
}

int expected(Installation& in, const char* word)
{
    return in.db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE instr(status, ?) > 0"), {QString::fromLatin1(word)}).toInt();
}

}  // namespace

void listFigures(const Options& options, const Report& report)
{
    Installation in;
    fillAssessments(in, options.assessments);
    check(in.db.scalar(QStringLiteral("SELECT COUNT(*) FROM mnloc30")).toInt() == options.assessments,
          QStringLiteral("the assessments were not all written"));
    const int pending = expected(in, "Pending");
    const int locked = expected(in, "Locked");
    const QString size = QString::number(options.assessments);

    // The main window as the program starts it: its start-up runs once shown.
    // The first start on the filled database adds what the program adds once
    // (indexes); the second is what a nurse meets every day.
    auto startMain = [&] {
        auto* window = new TTendrel(in.session);
        window->show();
        while (!window->startupDone())
            settle();
        return window;
    };
    delete startMain();
    settle();
    QPointer<TTendrel> main;
    const double start = timeMs([&] { main = startMain(); });
    Figure counts {QStringLiteral("main.counts@") + size, QStringLiteral("ms"), {}, {}, {}};
    for (int run = 0; run < std::max(options.repetitions, 3) * 4; ++run) {
        main->Label5->clear();
        counts.samples.push_back(timeMs([&] { main->FormActivate(); }));
        check(main->Label5->text() == QString::number(pending) && main->Label6->text() == QString::number(locked),
              QStringLiteral("the counts show %1 pending and %2 locked, not %3 and %4")
                  .arg(main->Label5->text(), main->Label6->text())
                  .arg(pending)
                  .arg(locked));
    }
    report(Figure {QStringLiteral("main.show@") + size, QStringLiteral("ms"), {start}, {}, {}});
    report(counts);

    Figure list {QStringLiteral("pending.list@") + size, QStringLiteral("ms"), {}, {}, {}};
    for (int run = 0; run < options.repetitions; ++run) {
        QPointer<TIncompletedForms> forms;
        list.samples.push_back(timeMs([&] {
            forms = new TIncompletedForms(main);
            forms->show();
            settle();
        }));
        check(forms->rowCount() == pending, QStringLiteral("the list shows %1 rows, not %2").arg(forms->rowCount()).arg(pending));
        forms->close();
        settle();
    }
    report(list);
    check(in.dialogs.shown().size() <= 2, QStringLiteral("boxes came: ") + in.dialogs.shown().join(QStringLiteral("; ")));
    delete main;
    settle();
}

}  // namespace bench

#include "assessment/sections/Sections.h"

#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"

#include <QPointer>

#include <array>
#include <cstdlib>

// The item rules of pages 24 to 27: special treatments and the therapy rows.

namespace {

const CheckGroup kGroupO0100 {names({"chkO0100A", "chkO0100B", "chkO0100C", "DBCheckBox61", "chkO0100E", "chkO0100F", "chkO0100G",
                                     "chkO0100H", "chkO0100I", "chkO0100J", "chkO0100K", "chkO0100L", "chkO0100M", "chkO0100N99"}),
                              QStringLiteral("chkO0100Z")};

// A therapy row with start and end dates (A to C): the three minutes decide
// whether the rest of the row is asked.
struct TherapyRow {
    QStringList minutes;        // individual, concurrent, group
    QString coTreatmentBox;     // frames the co-treatment minutes
    QString coTreatment;        // an edit, whatever its name says
    QString daysBox;            // frames the days
    QString days;
    QString datesBox;           // frames the dates and the ongoing box
    QString start;
    QString end;
    QString ongoing;
    QString panel;              // the page the row lies on
    SkipList skip;              // the days, both dates and the co-treatment minutes; not the ongoing box
};

TherapyRow therapyRow(const char* letter, const char* coTreatmentBox, const char* daysCombo, const char* panel)
{
    const QString x = QString::fromLatin1(letter);
    const QString item = QStringLiteral("O0400") + x;
    TherapyRow row;
    row.minutes = {QStringLiteral("edt") + item + u'1', QStringLiteral("edt") + item + u'2', QStringLiteral("edt") + item + u'3'};
    row.coTreatmentBox = QString::fromLatin1(coTreatmentBox);
    row.coTreatment = QStringLiteral("cmb") + item + QStringLiteral("3A");
    row.daysBox = QStringLiteral("gb") + item + u'2';
    row.days = QString::fromLatin1(daysCombo);
    row.datesBox = QStringLiteral("gb") + item;
    row.start = QStringLiteral("edt") + item + u'5';
    row.end = QStringLiteral("edt") + item + u'6';
    row.ongoing = QStringLiteral("chk") + item + QStringLiteral("6chk");
    row.panel = QString::fromLatin1(panel);
    row.skip = {QStringLiteral("skipO0400") + x, {row.days, row.start, row.end, row.coTreatment}};
    return row;
}

const std::array<TherapyRow, 3> kTherapyRows {therapyRow("A", "RzGroupBox3", "cmbo0400a4", "PanelPage25"),
                                              therapyRow("B", "RzGroupBox2", "cmbO0400B4", "PanelPage25"),
                                              therapyRow("C", "RzGroupBox1", "cmbO0400C4", "PanelPage26")};

// A row given as total minutes and days (D to F).
struct TotalMinutesRow {
    QString minutes;
    QStringList closed;  // the two boxes around the days, and the days
    SkipList skip;       // the days
};

TotalMinutesRow totalMinutesRow(const char* letter)
{
    const QString item = QStringLiteral("O0400") + QString::fromLatin1(letter);
    const QString days = QStringLiteral("cmb") + item + u'2';
    return {QStringLiteral("edt") + item + u'1', {QStringLiteral("gb") + item, QStringLiteral("gb") + item + u'2', days},
            {QStringLiteral("skip") + item, {days}}};
}

const std::array<TotalMinutesRow, 3> kTotalMinutesRows {totalMinutesRow("D"), totalMinutesRow("E"), totalMinutesRow("F")};

// The end date of a therapy that goes on; the printed form shows it as dashes.
const QDate kOngoingMarker(2079, 6, 6);

const ExitRule kExitO0400B3 {QStringLiteral("edtO0400B3"), ExitRule::When::FollowingClosed, {}, QStringLiteral("gbO0400B"), 0};
const ExitRule kExitO0400F1 {QStringLiteral("edtO0400F1"), ExitRule::When::FollowingClosed, {}, QStringLiteral("cmbO0400F2"), 0};

// One therapy row A to C, resolved against the window.
class TherapyRowRules {
public:
    TherapyRowRules(AssessmentContext& context, const TherapyRow& row, QWidget* toolbar)
        : m_ctx(context)
        , m_toolbar(toolbar)
        , m_minutes(context.widgets(row.minutes))
        , m_days(context.controlIn<DBComboBox>(row.days, row.daysBox))
        , m_start(context.controlIn<DBDateEdit>(row.start, row.datesBox))
        , m_end(context.controlIn<DBDateEdit>(row.end, row.datesBox))
        , m_ongoing(context.controlIn<DBCheckBox>(row.ongoing, row.datesBox))
        , m_endItem(AssessmentContext::itemCodeOf(m_end))
        , m_skip(context, row.skip)
    {
        for (const QString& minutes : row.minutes)
            context.controlIn<DBEdit>(minutes, row.panel);
        context.controlIn<DBEdit>(row.coTreatment, row.coTreatmentBox);
        for (const QString& box : {row.coTreatmentBox, row.daysBox, row.datesBox})
            context.controlIn<QWidget>(box, row.panel);
        m_allButDays = context.widgets({row.coTreatmentBox, row.coTreatment, row.daysBox, row.datesBox, row.start, row.end, row.ongoing});
    }

    // No minutes of any kind: the rest of the row is not asked.
    void minutesChanged() const
    {
        bool allZero = true;
        for (const QWidget* minutes : m_minutes)
            allZero = allZero && AssessmentContext::answer(minutes) == QLatin1String("0");
        AssessmentContext::setEnabled(m_allButDays + QList<QWidget*> {m_days}, !allZero);
        if (allZero)
            m_skip.run();
    }

    // Days need minutes; the days list keeps its own flag either way. A
    // minutes text that is no whole number counts 0.
    void daysChanged() const
    {
        qint64 sum = 0;  // three times nine digits
        for (const QWidget* minutes : m_minutes) {
            int value = 0;
            if (RuleMath::parseInteger(AssessmentContext::answer(minutes), &value))
                sum += value;
        }
        AssessmentContext::setEnabled(m_allButDays, sum != 0);
        if (sum == 0)
            m_skip.run();
    }

    // The days may not outnumber the days from start to end, both counted,
    // whichever comes first; the toolbar stays held until they fit.
    void leftDaysOrDate(QWidget* left)
    {
        if (m_returning)
            return;  // the focus is on its way back into the row
        if (!m_start->text().isEmpty() && !m_end->text().isEmpty() && !m_days->text().isEmpty()) {
            const QDate start = m_start->date();
            const QDate end = m_end->date();
            int days = 0;
            if (start.isValid() && end.isValid() && RuleMath::parseInteger(m_days->text(), &days)
                && std::abs(start.daysTo(end)) + 1 < days) {
                m_ctx.message(QStringLiteral("The number of days cannot be greater than the range of the start and end dates"));
                m_ctx.returnTo(left);
                // A click on another page's tab switches the page only after this check: come back once it has.
                m_returning = true;
                QPointer<QWidget> target(left);
                QMetaObject::invokeMethod(
                    m_ctx.window(), [this, target] {
                        m_returning = false;
                        if (target)
                            m_ctx.returnTo(target);
                    },
                    Qt::QueuedConnection);
                return;
            }
        }
        m_toolbar->setEnabled(true);
    }

    // A therapy that goes on has the marker for its end date; unchecking keeps whatever date is there.
    void ongoingClicked() const
    {
        m_ctx.ensureEdit();
        const bool ongoing = AssessmentContext::isChecked(m_ongoing);
        m_end->setVisible(!ongoing);
        if (ongoing)
            m_ctx.set(m_endItem, kOngoingMarker);
        m_ctx.post();
        m_ctx.editAgain();
    }

private:
    AssessmentContext& m_ctx;
    QWidget* m_toolbar;
    QList<QWidget*> m_minutes;
    DBComboBox* m_days;
    DBDateEdit* m_start;
    DBDateEdit* m_end;
    DBCheckBox* m_ongoing;
    QString m_endItem;
    QList<QWidget*> m_allButDays;
    SkipRoutine m_skip;
    bool m_returning = false;
};

// One row D to F: no minutes, no days.
class TotalMinutesRowRules {
public:
    TotalMinutesRowRules(AssessmentContext& context, const TotalMinutesRow& row)
        : m_minutes(context.controlIn<DBEdit>(row.minutes, QStringLiteral("PanelPage26")))
        , m_closed(context.widgets(row.closed))
        , m_skip(context, row.skip)
    {
        // The days lie in both boxes; the minutes in neither, or closing the row would lock the edit being typed in.
        context.controlIn<QWidget>(row.closed.at(1), row.closed.at(0));
        context.controlIn<DBComboBox>(row.closed.at(2), row.closed.at(1));
    }

    void minutesChanged() const
    {
        const bool zero = AssessmentContext::answer(m_minutes) == QLatin1String("0");
        AssessmentContext::setEnabled(m_closed, !zero);
        if (zero)
            m_skip.run();
    }

private:
    DBEdit* m_minutes;
    QList<QWidget*> m_closed;
    SkipRoutine m_skip;
};

class SectionO final : public SectionRules {
public:
    explicit SectionO(AssessmentContext& context)
        : m_ctx(context)
        , MyToolbar(context.widget(QStringLiteral("MyToolbar")))
        , chkO0100A(context.controlIn<DBCheckBox>(QStringLiteral("chkO0100A"), QStringLiteral("PanelPage24")))
        , edtO0400A1(context.controlIn<DBEdit>(QStringLiteral("edtO0400A1"), QStringLiteral("PanelPage25")))
        , edtO0400C1(context.controlIn<DBEdit>(QStringLiteral("edtO0400C1"), QStringLiteral("PanelPage26")))
        , cmbO0420(context.controlIn<DBComboBox>(QStringLiteral("cmbO0420"), QStringLiteral("PanelPage27")))
        , m_groupO0100(context, kGroupO0100)
        , m_rowA(context, kTherapyRows[0], MyToolbar)
        , m_rowB(context, kTherapyRows[1], MyToolbar)
        , m_rowC(context, kTherapyRows[2], MyToolbar)
        , m_rowD(context, kTotalMinutesRows[0])
        , m_rowE(context, kTotalMinutesRows[1])
        , m_rowF(context, kTotalMinutesRows[2])
        , m_exitO0400B3(context, kExitO0400B3)
        , m_exitO0400F1(context, kExitO0400F1)
    {
    }

    void Page24Show() { m_ctx.focus(chkO0100A); }
    void chkO0100AClick(QWidget* sender) { m_groupO0100.memberClicked(sender); }
    void chkO0100ZClick() { m_groupO0100.noneClicked(); }

    void Page25Show()
    {
        m_rowA.minutesChanged();
        m_rowB.minutesChanged();
        m_ctx.focus(edtO0400A1);
    }
    // Rows D to F keep the flags their own rules last set.
    void page26Show()
    {
        m_ctx.focus(edtO0400C1);
        m_rowC.minutesChanged();
        m_ctx.focus(edtO0400C1);
    }
    void Page27Show() { m_ctx.focus(cmbO0420); }

    void edtO0400AMinutesChange() { m_rowA.minutesChanged(); }
    void edtO0400BMinutesChange() { m_rowB.minutesChanged(); }
    void edtO0400CMinutesChange() { m_rowC.minutesChanged(); }
    void edtO0400AChange() { m_rowA.daysChanged(); }
    void edtO0400BChange() { m_rowB.daysChanged(); }
    void edtO0400CChange() { m_rowC.daysChanged(); }

    // Entering the days or a date of rows A to C holds the toolbar until the span check passes.
    void cmbo0400a4Enter() { MyToolbar->setEnabled(false); }
    void cmbo0400a4Exit(QWidget* sender) { m_rowA.leftDaysOrDate(sender); }
    void cmbO0400B4Exit(QWidget* sender) { m_rowB.leftDaysOrDate(sender); }
    void cmbO0400C4Exit(QWidget* sender) { m_rowC.leftDaysOrDate(sender); }

    void chkO0400A6chkClick() { m_rowA.ongoingClicked(); }
    void chkO0400B6chkClick() { m_rowB.ongoingClicked(); }
    void chkO0400C6chkClick() { m_rowC.ongoingClicked(); }

    void edtO0400B3Exit(HandlerCall& call) { m_exitO0400B3.run(call); }

    void edtO0400D1Change() { m_rowD.minutesChanged(); }
    void edtO0400E1Change() { m_rowE.minutesChanged(); }
    void edtO0400F1Change() { m_rowF.minutesChanged(); }
    void edtO0400F1Exit(HandlerCall& call) { m_exitO0400F1.run(call); }

private:
    AssessmentContext& m_ctx;
    QWidget* MyToolbar;
    DBCheckBox* chkO0100A;
    DBEdit* edtO0400A1;
    DBEdit* edtO0400C1;
    DBComboBox* cmbO0420;
    CheckGroupRule m_groupO0100;
    TherapyRowRules m_rowA;
    TherapyRowRules m_rowB;
    TherapyRowRules m_rowC;
    TotalMinutesRowRules m_rowD;
    TotalMinutesRowRules m_rowE;
    TotalMinutesRowRules m_rowF;
    TabExit m_exitO0400B3;
    TabExit m_exitO0400F1;
};

}  // namespace

void registerSectionO(SectionSetup& setup)
{
    auto& o = setup.make<SectionO>();
    setup.add(QStringLiteral("Page24Show"), o, &SectionO::Page24Show);
    setup.add(QStringLiteral("chkO0100AClick"), o, &SectionO::chkO0100AClick);
    setup.add(QStringLiteral("chkO0100ZClick"), o, &SectionO::chkO0100ZClick);
    setup.add(QStringLiteral("Page25Show"), o, &SectionO::Page25Show);
    setup.add(QStringLiteral("page26Show"), o, &SectionO::page26Show);
    setup.add(QStringLiteral("Page27Show"), o, &SectionO::Page27Show);
    // The minutes rule: each row's three edits share their row's rule.
    for (const char* n : {"1", "2", "3"}) {
        setup.add(QStringLiteral("edtO0400A%1Change").arg(QLatin1String(n)), o, &SectionO::edtO0400AMinutesChange);
        setup.add(QStringLiteral("edtO0400B%1Change").arg(QLatin1String(n)), o, &SectionO::edtO0400BMinutesChange);
        setup.add(QStringLiteral("edtO0400C%1Change").arg(QLatin1String(n)), o, &SectionO::edtO0400CMinutesChange);
    }
    setup.add(QStringLiteral("edtO0400AChange"), o, &SectionO::edtO0400AChange);
    setup.add(QStringLiteral("edtO0400BChange"), o, &SectionO::edtO0400BChange);
    setup.add(QStringLiteral("edtO0400CChange"), o, &SectionO::edtO0400CChange);
    setup.add(QStringLiteral("cmbo0400a4Enter"), o, &SectionO::cmbo0400a4Enter);
    setup.add(QStringLiteral("cmbo0400a4Exit"), o, &SectionO::cmbo0400a4Exit);
    setup.add(QStringLiteral("cmbO0400B4Exit"), o, &SectionO::cmbO0400B4Exit);
    setup.add(QStringLiteral("cmbO0400C4Exit"), o, &SectionO::cmbO0400C4Exit);
    setup.add(QStringLiteral("chkO0400A6chkClick"), o, &SectionO::chkO0400A6chkClick);
    setup.add(QStringLiteral("chkO0400B6chkClick"), o, &SectionO::chkO0400B6chkClick);
    setup.add(QStringLiteral("chkO0400C6chkClick"), o, &SectionO::chkO0400C6chkClick);
    setup.add(QStringLiteral("edtO0400B3Exit"), o, &SectionO::edtO0400B3Exit);
    setup.add(QStringLiteral("edtO0400D1Change"), o, &SectionO::edtO0400D1Change);
    setup.add(QStringLiteral("edtO0400E1Change"), o, &SectionO::edtO0400E1Change);
    setup.add(QStringLiteral("edtO0400F1Change"), o, &SectionO::edtO0400F1Change);
    setup.add(QStringLiteral("edtO0400F1Exit"), o, &SectionO::edtO0400F1Exit);
}

/*
 * Reads the assessment window's controls and lists the codes of items still to be filled in or
 * corrected. The constructor ties the codes to their controls, and check runs its passes over
 * them, gathering codes in one shared list. The passes depend on each other through the controls'
 * enabled state: an early one switches items on or off, and a later one asks only for those usable
 * and empty. The order of the calls is therefore part of the rules.
 */
#include "assessment/validation/RequiredItems.h"

#include "assessment/rules/AssessmentContext.h"
#include "assessment/rules/RuleMath.h"
#include "assessment/validation/RequiredItemTables.h"

#include <QWidget>

#include <optional>

using namespace RequiredItemTables;

namespace {

const QStringList kFrequencyAnswers {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
const QString kNo = QStringLiteral("0");
const QString kInitialAssessment = QStringLiteral("01");

// A minutes text as a number: empty counts 0, a text that is no whole number has none.
std::optional<int> minutesOf(const QString& text)
{
    // Empty is told apart from unreadable: "" gives 0 without being parsed, while "abc" gives no
    // value, so a caller can list it as wrong.
    int minutes = 0;
    if (text.isEmpty() || RuleMath::parseInteger(text, &minutes))
        return minutes;
    return std::nullopt;
}

// Every item the checks read or change.
QStringList itemsChecked()
{
    // A code passed to item() has to appear here, since the constructor binds just these. Repeats
    // are harmless: they insert the same control again.
    QStringList all = sectionSLists() + hhaNurseItems() + hmoNurseItems() + requiredEdits() + requiredDates() + requiredLists();
    for (const MinutesRow& row : minutesRows())
        all << row.minutes << row.coTreatment << row.days << row.start << row.end;
    for (const TotalRow& row : totalRows())
        all << row.minutes << row.days;
    for (const MoodRow& row : residentMoodRows() + staffMoodRows())
        all << row.presence << row.frequency;
    for (const RequiredGroup& group : requiredGroups())
        all << group.boxes;
    all << DiagnosisCode << QStringLiteral("A1100B") << QStringLiteral("J0800Z");
    return all;
}

}  // namespace

RequiredItems::RequiredItems(AssessmentContext& context)
    : m_ctx(context)
{
    // The input control bound to each item; the read-only texts that repeat answers are not items.
    QHash<QString, QWidget*> bound;
    for (QWidget* w : context.window()->findChildren<QWidget*>()) {
        const QString code = AssessmentContext::itemCodeOf(w);
        // Both sides of the match are upper-cased, so a binding may differ in case from the
        // tables. If two controls carry one code, the one found last is kept.
        if (!code.isEmpty() && w->property("kind").toString() != QLatin1String("dbtext"))
            bound.insert(code.toUpper(), w);
    }
    for (const QString& code : itemsChecked()) {
        QWidget* w = bound.value(code.toUpper());
        // Failing at construction lets the checks use item() without testing for null.
        if (!w)
            throw std::logic_error("no control holds the required item " + code.toStdString());
        m_items.insert(code, w);
    }
}

QStringList RequiredItems::check()
{
    m_lines.clear();
    // Entries come before dates and lists because the minutes decide whether a row's days and
    // dates are usable: with O0400A1 to O0400A3 at 0, O0400A4 to O0400A6 are switched off before
    // their turn.
    CheckSectionSLists();
    CheckRequiredEntries();
    CheckDiagnosisCode();
    CheckRequiredDates();
    CheckRequiredLists();
    CheckRequiredGroups();
    return m_lines;
}

QWidget* RequiredItems::item(const QString& code) const { return m_items.value(code); }

QString RequiredItems::answer(const QString& code) const { return AssessmentContext::answer(item(code)); }

bool RequiredItems::usable(const QString& code) const { return m_ctx.isEnabled(item(code)); }

// An item switched off is not missing, however empty; this is how the rules below keep skipped
// items out of the list.
bool RequiredItems::missing(const QString& code) const { return usable(code) && answer(code).isEmpty(); }

void RequiredItems::enable(const QString& code, bool enabled) const { item(code)->setEnabled(enabled); }

void RequiredItems::add(const QString& line) { m_lines.append(line); }

void RequiredItems::CheckSectionSLists()
{
    for (const QString& code : sectionSLists()) {
        if (missing(code))
            add(code);
    }
}

void RequiredItems::CheckRequiredEntries()
{
    // The helpers come before the loop because they change what it finds: checkNurseItems, for
    // one, decides whether S5K to S5M are usable.
    checkMinutesRows();
    checkTotalRows();
    checkNurseItems();
    checkCoTreatment();
    for (const QString& code : requiredEdits()) {
        if (missing(code))
            add(code);
    }
}

void RequiredItems::checkMinutesRows()
{
    for (const MinutesRow& row : minutesRows()) {
        // With "20", "" and "abc" in a row, the empty box is listed if usable and shown as 0, the
        // total is 20, and days and dates are switched on.
        int total = 0;
        for (const QString& code : row.minutes) {
            if (missing(code)) {
                add(code);
                m_ctx.showText(item(code), kNo);
            }
            // A text that is no whole number counts 0 here; the co-treatment check lists the row.
            total += minutesOf(answer(code)).value_or(0);
        }
        const bool therapy = total > 0;
        for (const QString& code : {row.days, row.start, row.end})
            enable(code, therapy);
        // No minutes, no days and no dates; the controls show their emptied fields after the post.
        if (!therapy)
            m_ctx.write({{row.days, QVariant()}, {row.start, QVariant()}, {row.end, QVariant()}});
    }
}

void RequiredItems::checkTotalRows()
{
    for (const TotalRow& row : totalRows()) {
        // From 15 minutes on, 0 days is listed as a contradiction: "20" with "0" lists O0400D2,
        // "10" with "0" does not.
        if (usable(row.minutes)) {
            const QString text = answer(row.minutes);
            if (text.isEmpty()) {
                add(row.minutes);
                m_ctx.showText(item(row.minutes), kNo);
            } else if (const std::optional<int> minutes = minutesOf(text); !minutes) {
                // Not a number: the minutes themselves are to be corrected.
                add(row.minutes);
                continue;
            } else if (*minutes >= 15 && answer(row.days) == kNo) {
                add(row.days);
            }
        }
        // Read again because an empty text may just have been replaced by 0, and rows with
        // unusable minutes come here too. One minute opens the days; at 0 they are closed, so
        // requiredLists does not ask for them.
        const std::optional<int> minutes = minutesOf(answer(row.minutes));
        if (minutes)
            enable(row.days, *minutes >= 1);
    }
}

void RequiredItems::checkNurseItems()
{
    bool hhaComplete = true;
    // Emptiness alone counts, even for an item that is switched off. With S5A and S5B filled and
    // S5C empty, S5K to S5M are switched on.
    for (const QString& code : hhaNurseItems())
        hhaComplete = hhaComplete && !answer(code).isEmpty();
    for (const QString& code : hmoNurseItems())
        enable(code, !hhaComplete);
}

void RequiredItems::checkCoTreatment()
{
    for (const MinutesRow& row : minutesRows()) {
        if (answer(row.coTreatment).isEmpty())
            continue;
        bool wholeNumbers = true;
        bool fifteenOrMore = false;
        for (const QString& code : row.minutes + QStringList {row.coTreatment}) {
            const std::optional<int> minutes = minutesOf(answer(code));
            wholeNumbers = wholeNumbers && minutes.has_value();
            // Each text is tested by itself, not the sum: 10 and 10 do not reach 15, a single 15
            // does.
            fifteenOrMore = fifteenOrMore || (minutes && *minutes >= 15);
        }
        if (!wholeNumbers)
            add(row.row);
        else if (fifteenOrMore && answer(row.days) == kNo)
            add(row.days);
    }
}

void RequiredItems::CheckDiagnosisCode()
{
    if (missing(DiagnosisCode))
        add(DiagnosisCode);
}

void RequiredItems::CheckRequiredDates()
{
    for (const QString& code : requiredDates()) {
        if (missing(code))
            add(code);
    }
}

void RequiredItems::CheckRequiredLists()
{
    // A1100B is in none of the tables, so this is its only test, made without asking whether the
    // box is usable.
    if (answer(QStringLiteral("A1100A")) == QLatin1String("1") && answer(QStringLiteral("A1100B")).isEmpty())
        add(QStringLiteral("A1100B"));
    checkMoodRows();
    checkPain();
    for (const QString& code : requiredLists()) {
        if (missing(code))
            add(listedAs(code));
    }
}

void RequiredItems::checkMoodRows()
{
    for (const MoodRow& row : residentMoodRows()) {
        const QString presence = answer(row.presence);
        // A frequency of 1 to 3 contradicts a presence of 0, so the filled box is listed: D0200A1
        // at 0 with D0200A2 at 2 lists D0200A2.
        if (presence == kNo && kFrequencyAnswers.contains(answer(row.frequency))) {
            add(row.frequency);
        } else if (presence == QLatin1String("9")) {
            m_ctx.write({{row.frequency, QVariant()}});
            enable(row.frequency, false);
        }
    }
    const QString interview = QStringLiteral("D0100");
    // When D0100 is unusable or 0, all nine resident frequencies are closed, whatever their rows
    // hold. Nothing in this method opens them again.
    if (!usable(interview) || answer(interview) == kNo) {
        for (const MoodRow& row : residentMoodRows())
            enable(row.frequency, false);
    }
    for (const MoodRow& row : staffMoodRows()) {
        if (answer(row.presence) == kNo && kFrequencyAnswers.contains(answer(row.frequency)))
            add(row.frequency);
    }
    for (const MoodRow& row : staffMoodRows()) {
        if (!usable(row.presence))
            enable(row.frequency, false);
    }
}

void RequiredItems::checkPain()
{
    // An empty or other answer to E0900 leaves E1000A and E1000B as they were.
    const QString wandering = answer(QStringLiteral("E0900"));
    if (wandering == kNo) {
        enable(QStringLiteral("E1000A"), false);
        enable(QStringLiteral("E1000B"), false);
    } else if (kFrequencyAnswers.contains(wandering)) {
        enable(QStringLiteral("E1000A"), true);
        enable(QStringLiteral("E1000B"), true);
    }
    const QString pain = answer(QStringLiteral("J0300"));
    if (pain == kNo)
        enable(QStringLiteral("J0850"), false);
    if (answer(QStringLiteral("B0100")) == kNo) {
        if (pain == kNo || pain == QLatin1String("9") || answer(QStringLiteral("J0200")) == kNo) {
            for (const QString& code : {QStringLiteral("J0600A"), QStringLiteral("J0600B"), QStringLiteral("J0700")})
                enable(code, false);
        } else {
            // The two boxes exclude each other: while both are empty both are switched on, and an
            // answer in one closes the other, so that it is not listed.
            enable(QStringLiteral("J0600B"), answer(QStringLiteral("J0600A")).isEmpty());
            enable(QStringLiteral("J0600A"), answer(QStringLiteral("J0600B")).isEmpty());
        }
    }
    if (answer(QStringLiteral("J0700")) == kNo || AssessmentContext::isChecked(item(QStringLiteral("J0800Z"))))
        enable(QStringLiteral("J0850"), false);
}

void RequiredItems::CheckRequiredGroups()
{
    using Kind = RequiredGroup::Kind;
    for (const RequiredGroup& group : requiredGroups()) {
        if (group.kind == Kind::FirstDiagnosis) {
            // Either text is enough to satisfy this rule, and usability is not asked.
            if (AssessmentContext::isChecked(item(group.boxes.at(0))) && answer(group.boxes.at(1)).isEmpty()
                && answer(group.boxes.at(2)).isEmpty())
                add(group.code);
            continue;
        }
        if (group.kind == Kind::InitialAssessment && answer(QStringLiteral("A0310A")) != kInitialAssessment)
            continue;
        // Stands for the whole group: if it is unusable, the group is skipped even when other
        // boxes are open.
        QWidget* first = item(group.boxes.at(0));
        if (!m_ctx.isEnabled(first))
            continue;
        bool anyChecked = false;
        for (const QString& box : group.boxes)
            anyChecked = anyChecked || AssessmentContext::isChecked(item(box));
        if (anyChecked)
            continue;
        m_ctx.reset(first);
        add(group.code);
    }
}

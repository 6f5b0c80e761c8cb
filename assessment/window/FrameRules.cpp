/*
 * Works out the window's display texts and the horizontal placement of its page control and
 * toolbar from plain values, keeping no state.
 */
#include "assessment/window/FrameRules.h"

#include "assessment/AssessmentRecords.h"

#include <algorithm>
#include <cmath>

namespace FrameRules {

QString pageLabel(int pageNumber)
{
    return QStringLiteral("Page ") + QString::number(pageNumber) + QStringLiteral(" of ") + QString::number(PageCount);
}

QString commentCounter(const QString& comment)
{
    // Each line feed adds one more on top of its own place in size(): "ab", a break and "cd" make
    // 5 + 1, shown as "6 of 500 characters".
    const qsizetype characters = comment.size() + comment.count(QLatin1Char('\n'));
    return QString::number(characters) + QStringLiteral(" of ") + QString::number(CommentLimit) + QStringLiteral(" characters");
}

QString shownStatus(const QString& status) { return status.isEmpty() ? statusWord(RecordStatus::Pending) : status; }

QString statusBoxOnShow(const QString& shownStatus) { return QStringLiteral("STATUS:    ") + shownStatus; }
QString statusBoxAfterChange(const QString& shownStatus) { return QStringLiteral("STATUS:") + shownStatus; }
QString statusBoxAfterCloseUp(const QString& shownStatus) { return QStringLiteral("STATUS:  ") + shownStatus; }

bool hasIdentity(const QString& firstName, const QString& lastName, const QString& ssn, const QString& medicaid)
{
    return !firstName.isEmpty() && !lastName.isEmpty() && (!ssn.isEmpty() || !medicaid.isEmpty());
}

Placement centre(int clientWidth, int pageControlWidth, int toolbarWidth)
{
    if (clientWidth < toolbarWidth)
        return {0, std::min(pageControlWidth, clientWidth), 0, true};
    // Halves are cut toward zero: a client width of 1001 and a page control of 800 give 100.5, so
    // left is 100.
    const int left = int(std::trunc(clientWidth / 2.0 - pageControlWidth / 2.0));
    return {left < 0 ? 0 : left, pageControlWidth, left, false};
}

}  // namespace FrameRules

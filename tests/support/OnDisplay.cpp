/*
 * Drives the X server by running xdotool once per request and waiting for it to end. Queries parse
 * its KEY=value output into a window's rectangle or the pointer's place, while clicks and typing
 * report just whether the tool succeeded. A failed run comes back as nullopt or false.
 */
#include "OnDisplay.h"

#include <QHash>
#include <QProcess>
#include <QWidget>

namespace OnDisplay {
namespace {

// xdotool's answer of the form KEY=value, a line each.
QHash<QString, int> shellValues(const QString& answer)
{
    // A value that is no number becomes 0, and so does a key that callers look up and don't find.
    QHash<QString, int> values;
    for (const QString& line : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return values;
}

}  // namespace

std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not be started. After ten seconds the wait gives up, and the
    // QProcess kills the tool as it goes out of scope.
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

std::optional<OnScreen> visibleWindow(const QString& className)
{
    // The anchors make the whole class name match, not a part of it. The name is read as a regular
    // expression, so special characters in it keep their meaning.
    const std::optional<QString> found = xdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^%1$").arg(className)});
    if (!found || found->trimmed().isEmpty())
        return std::nullopt;
    // Several windows may match; the first one listed is taken.
    const QString window = found->split(QLatin1Char('\n')).constFirst().trimmed();
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!geometry)
        return std::nullopt;
    const QHash<QString, int> values = shellValues(*geometry);
    return OnScreen {window, QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")), values.value(QStringLiteral("WIDTH")),
                                  values.value(QStringLiteral("HEIGHT")))};
}

std::optional<std::pair<QPoint, QString>> pointAt(const QPoint& point, const QWidget* window)
{
    QStringList move {QStringLiteral("mousemove"), QStringLiteral("--sync")};
    // With --window the coordinates count from that window's top left corner. The options must
    // stand before the coordinates.
    if (window)
        move << QStringLiteral("--window") << QString::number(window->winId());
    // Asked in the same run, after --sync has waited for the move, so the answer tells where the
    // pointer ended up.
    move << QString::number(point.x()) << QString::number(point.y()) << QStringLiteral("getmouselocation") << QStringLiteral("--shell");
    const std::optional<QString> answer = xdotool(move);
    if (!answer)
        return std::nullopt;
    const QHash<QString, int> values = shellValues(*answer);
    return std::pair {QPoint(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y"))),
                      QString::number(values.value(QStringLiteral("WINDOW")))};
}

bool clickAt(const QPoint& onScreen)
{
    // The X server takes the move and the click in the order they are sent.
    return xdotool({QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()), QStringLiteral("click"),
                    QStringLiteral("1")})
        .has_value();
}

bool type(const QString& text)
{
    // At 30 ms a key, some 300 characters come near the ten-second limit of xdotool(); after a
    // false, part of the text may already have been typed.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}).has_value();
}

}  // namespace OnDisplay

#include "DisplayInput.h"

#include <QProcess>

namespace DisplayInput {

std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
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
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}).has_value();
}

}  // namespace DisplayInput

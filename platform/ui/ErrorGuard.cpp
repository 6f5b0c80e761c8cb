#include "platform/ui/ErrorGuard.h"

#include "platform/ui/Dialogs.h"

#include <QString>

#include <exception>

bool guarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        Dialogs::error(QString::fromUtf8(e.what()), parent);
    } catch (...) {
        Dialogs::error(QStringLiteral("An unexpected error occurred."), parent);
    }
    return false;
}

/*
 * Runs an action, turns whatever it throws into an error box and returns false. While at least one
 * ToldOnce lives, tell notes each text in s_told and drops repeats; the list is cleared when the
 * last one ends.
 */
#include "platform/ui/ErrorGuard.h"

#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace {

int s_onceScopes = 0;
QStringList s_told;  // while a ToldOnce lives

void tell(const QString& text, QWidget* parent)
{
    if (s_onceScopes > 0) {
        if (s_told.contains(text))
            return;
        // Noted before the box opens, so the same error raised while it is up is dropped too.
        s_told.append(text);
    }
    Dialogs::error(text, parent);
}

}  // namespace

bool guarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        tell(QString::fromUtf8(e.what()), parent);
    } catch (...) {
        tell(QStringLiteral("An unexpected error occurred."), parent);
    }
    return false;
}

ToldOnce::ToldOnce() { ++s_onceScopes; }

ToldOnce::~ToldOnce()
{
    if (--s_onceScopes == 0)
        s_told.clear();
}

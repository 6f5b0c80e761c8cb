#include "lists/WatchedEdit.h"

#include "platform/data/CodePoints.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// Ctrl, Alt or Meta make a key a shortcut, except Ctrl+Alt: that is how
// AltGr arrives on Windows, and it types a character.
bool isShortcut(Qt::KeyboardModifiers modifiers)
{
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    return !altGr && (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

WatchedEdit::WatchedEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

bool WatchedEdit::pasteAllowed(const QString& pasted) const
{
    QString result = text();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    result.replace(at, selectedText().size(), pasted);
    return !acceptsPaste || acceptsPaste(result);
}

void WatchedEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !pasteAllowed(QGuiApplication::clipboard()->text())) {
        event->accept();
        return;
    }
    // A typed character is judged whatever the modifiers that came with it;
    // control keys and shortcuts (copy, cut, paste) keep their editing role.
    const QString typed = event->text();
    if (!isShortcut(event->modifiers()) && CodePoints::isPrintable(typed) && acceptsCharacter) {
        for (QChar c : typed) {
            if (!acceptsCharacter(c)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void WatchedEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased();
}

void WatchedEdit::focusOutEvent(QFocusEvent* event)
{
    m_selectionWhenLeft = hasSelectedText() ? Selection {selectionStart(), int(selectedText().size())} : Selection {cursorPosition(), 0};
    QLineEdit::focusOutEvent(event);
}

void WatchedEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    const bool allowed = pasteAllowed(QGuiApplication::clipboard()->text());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") && !allowed)
            action->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void WatchedEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The selection paste of the middle button obeys the same rule.
    if (event->button() == Qt::MiddleButton && !pasteAllowed(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

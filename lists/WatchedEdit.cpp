#include "lists/WatchedEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

WatchedEdit::WatchedEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

bool WatchedEdit::pasteAllowed(const QString& text) const { return !acceptsPaste || acceptsPaste(text); }

void WatchedEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !pasteAllowed(QGuiApplication::clipboard()->text())) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Only printable characters are typed letters or signs; control keys and
    // shortcuts (copy, cut, paste) keep their editing role.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && text.size() == 1 && text.at(0).isPrint() && acceptsCharacter && !acceptsCharacter(text.at(0))) {
        event->accept();
        return;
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
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_inExit)
        return;
    m_inExit = true;
    Q_EMIT exited();
    m_inExit = false;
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

/*
 * Adds a key release signal and a remembered selection to a line edit.
 */
#include "lists/WatchedEdit.h"

#include <QKeyEvent>

WatchedEdit::WatchedEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void WatchedEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key produces repeated releases; only the real one is signalled.
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased();
}

void WatchedEdit::focusOutEvent(QFocusEvent* event)
{
    // Taken before the base handler runs. With nothing selected and the cursor at 4 it becomes {4,
    // 0}.
    m_selectionWhenLeft = hasSelectedText() ? Selection {selectionStart(), int(selectedText().size())} : Selection {cursorPosition(), 0};
    QLineEdit::focusOutEvent(event);
}

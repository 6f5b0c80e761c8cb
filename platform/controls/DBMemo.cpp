#include "platform/controls/DBMemo.h"

#include "platform/data/CodePoints.h"
#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(
          [this] {
              Field* f = m_link.field();
              setText(f ? f->asText() : QString());
          },
          [this] {
              if (Field* f = m_link.field())
                  f->setText(toPlainText());
          })
    , m_colours(this)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // QPlainTextEdit also reports format-only changes; only text counts.
        const QString now = toPlainText();
        if (now == m_shown)
            return;
        m_shown = now;
        m_colours.setFilled(!now.isEmpty());
        if (!m_link.isLoading())
            m_link.setModified(true);
        Q_EMIT changed();
    });
}

void DBMemo::setText(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (normal == toPlainText())
        return;
    setPlainText(normal);
}

int DBMemo::roomLeft() const
{
    if (m_maxLength <= 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    return m_maxLength - int(CodePoints::length(toPlainText()) - CodePoints::length(cursor.selectedText()));
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    QString typed = event->text();
    if (!typed.isEmpty() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        KeyPress key {event->key(), typed, false};
        Q_EMIT keyPressed(&key);
        if (key.discard || key.text.isEmpty()) {
            event->accept();
            return;
        }
        typed = key.text;
    }
    // A line or paragraph separator breaks the line as Enter does, and is stored as a line break.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || typed == QString(QChar::LineSeparator) || typed == QString(QChar::ParagraphSeparator);
    const bool printable = enter || CodePoints::isPrintable(typed);
    const bool editing = printable || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (editing && !isReadOnly() && m_link.isBound() && !m_link.ensureEditGuarded(this)) {
        event->accept();
        return;
    }
    if (printable && roomLeft() < (enter ? 1 : int(CodePoints::length(typed)))) {
        event->accept();
        return;
    }
    if (printable && !enter && typed != event->text()) {
        QKeyEvent changedKey(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&changedKey);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    if (m_link.isBound() && !m_link.ensureEditGuarded(this))
        return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int room = roomLeft();
    if (room <= 0)
        return;
    insertPlainText(CodePoints::left(text, room));
}

void DBMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key());
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    const QString refusal = m_link.commitOnLeaving(event->reason());
    if (!refusal.isEmpty()) {
        Dialogs::error(refusal, this);
        setFocus(Qt::OtherFocusReason);
    }
}

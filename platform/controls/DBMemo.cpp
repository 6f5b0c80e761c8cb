/*
 * Binds a multi-line text to a field and judges what the user enters before the base edit takes
 * it. Typed keys, pasted or dropped text and an input method's text each have their own handler,
 * and all of them ask refusalOf() about the characters. Every change that results arrives in the
 * textChanged handler, which marks the link modified unless the link itself is loading the field.
 * The text is written back through the link, on commit() or when the focus leaves.
 */
#include "platform/controls/DBMemo.h"

#include "platform/controls/EntryNotice.h"
#include "platform/controls/TextEntry.h"
#include "platform/data/CodePoints.h"
#include "platform/ui/Dialogs.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(
          [this] {
              // The first function shows the field's text, or nothing without a field; the second
              // writes the memo's text into the field.
              Field* f = m_link.field();
              setText(f ? f->asText() : QString());
          },
          [this] {
              if (Field* f = m_link.field())
                  f->setText(text());
          })
    , m_colours(this)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // QPlainTextEdit also reports format-only changes; only text counts.
        const QString now = text();
        if (now == m_shown)
            return;
        m_shown = now;
        m_colours.setFilled(!now.isEmpty());
        // Text that comes from the field is no edit; without this test, showing a record would
        // mark it as modified.
        if (!m_link.isLoading())
            m_link.setModified(true);
        Q_EMIT changed();
    });
}

QString DBMemo::text() const
{
    // toPlainText() gives a no-break space as a blank: stored so, it would
    // not be what the memo showed.
    QString shown = document()->toRawText();
    for (QChar& c : shown) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return shown;
}

void DBMemo::setText(const QString& text)
{
    // Line breaks are brought to the form text() returns, so that equal texts compare equal. Equal
    // text is then left alone, because setPlainText() would reset the cursor and the undo history.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (normal == this->text())
        return;
    setPlainText(normal);
}

int DBMemo::roomLeft() const
{
    if (m_maxLength <= 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    // Selected text counts as free, since what comes in replaces it: with a limit of 10, a text of
    // 8 and 3 selected, 10 - (8 - 3) leaves 5. The result is negative when the program has set a
    // text longer than the limit.
    return m_maxLength - int(CodePoints::length(text()) - CodePoints::length(cursor.selectedText()));
}

QString DBMemo::refusalOf(const QString& incoming) const
{
    QString refused = CodePoints::unprintable(incoming);
    // Tabs and line breaks are a memo's own.
    refused.removeIf([](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    });
    if (refused.isEmpty())
        return {};
    const QString box = dataField().isEmpty() ? objectName() : dataField();
    return TextEntry::charactersRefused(box, refused, QStringLiteral("printable characters, tabs and line breaks"));
}

void DBMemo::tellLater(const QString& words)
{
    // The memo is the call's context, so the message is dropped if the memo is destroyed first.
    QMetaObject::invokeMethod(this, [this, words] { Dialogs::error(words, this); }, Qt::QueuedConnection);
}

// The order matters: listeners of keyPressed() may discard or replace the text first, and the
// later steps judge what they left. Then come the refusal of characters, the data set's change to
// editing, and the room left. Only a key that passes them all reaches the base edit.
void DBMemo::keyPressEvent(QKeyEvent* event)
{
    QString typed = event->text();
    // Tab and Backtab move the focus here, so they are not offered as typed characters.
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
    if (!enter && !isReadOnly() && TextEntry::typesText(event)) {
        if (const QString words = refusalOf(typed); !words.isEmpty()) {
            EntryNotice::show(this, words);
            event->accept();
            return;
        }
    }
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
    // A key event's text cannot be changed, so text replaced by a listener goes to the base edit
    // in a new event with the same key and modifiers.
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
    QString text = source->text();
    // A drop was judged as it came.
    if (!std::exchange(m_dropJudged, false)) {
        // Judged before the data set is put into editing, so refused text leaves the record
        // untouched.
        if (const QString words = refusalOf(text); !words.isEmpty()) {
            tellLater(words);
            return;
        }
    }
    if (m_link.isBound() && !m_link.ensureEditGuarded(this))
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Measured after the line breaks are shortened, so "a\r\nb" needs room for 3 characters, not
    // 4. What does not fit is cut from the end.
    const int room = roomLeft();
    if (room <= 0)
        return;
    insertPlainText(CodePoints::left(text, room));
}

void DBMemo::dropEvent(QDropEvent* event)
{
    if (!isReadOnly() && event->mimeData()->hasText()) {
        // Also text moved inside the memo: refused before the edit takes it
        // from where it was, it stays there.
        if (const QString words = refusalOf(event->mimeData()->text()); !words.isEmpty()) {
            // The source is told nothing was taken, and keeps its text.
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
            // The base edit never sees this drop, so a made-up leave event ends the drag's display
            // in it.
            QDragLeaveEvent left;
            QPlainTextEdit::dragLeaveEvent(&left);
            tellLater(words);
            return;
        }
        m_dropJudged = true;
    }
    QPlainTextEdit::dropEvent(event);
    // Cleared here too, because the base edit may end a drop without calling insertFromMimeData();
    // a flag left set would let the next paste go unjudged.
    m_dropJudged = false;
}

void DBMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    // No committed text means the composition is still going on or was given up. Only its first
    // event records the selection, which is gone from the text by the next one.
    if (commit.isEmpty()) {
        if (event->preeditString().isEmpty()) {
            m_composing = false;
            m_composingOver.reset();
        } else if (!m_composing) {
            // A composition takes the place of the selection at once.
            m_composing = true;
            const QTextCursor cursor = textCursor();
            if (cursor.hasSelection())
                m_composingOver = Replaced {cursor.selectionStart(), cursor.selectedText()};
        }
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    m_composing = false;
    const std::optional<Replaced> over = std::exchange(m_composingOver, std::nullopt);
    const QString words = isReadOnly() ? QString() : refusalOf(commit);
    if (words.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Refused: the composition ends with nothing committed, and what it took the place of comes back.
    QInputMethodEvent ended;
    QPlainTextEdit::inputMethodEvent(&ended);
    if (over) {
        // Puts the replaced text back where it was and selects it again: 3 characters taken from
        // position 4 are selected from 4 to 7.
        QTextCursor cursor = textCursor();
        cursor.setPosition(over->at);
        cursor.insertText(over->text);
        cursor.setPosition(over->at);
        cursor.setPosition(over->at + int(over->text.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    EntryNotice::show(this, words);
    event->accept();
}

void DBMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key());
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // An empty answer means there is nothing to tell; otherwise the message is shown and the focus
    // returns to the memo.
    const QString refusal = m_link.commitOnLeaving(event->reason());
    if (!refusal.isEmpty()) {
        Dialogs::error(refusal, this);
        setFocus(Qt::OtherFocusReason);
    }
}

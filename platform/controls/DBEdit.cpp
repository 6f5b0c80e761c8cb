#include "platform/controls/DBEdit.h"

#include "platform/data/CodePoints.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link([this] { showField(m_link.field()); }, [this] { writeField(m_link.field()); })
{
    connect(this, &QLineEdit::textChanged, this, &DBEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
}

void DBEdit::setBackgroundColor(const QColor& color)
{
    m_background = color;
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Base, color);
    setPalette(p);
    m_disabledShowsBackground = !text().isEmpty();
    showDisabledBackground();
}

void DBEdit::showDisabledBackground()
{
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Base,
               m_disabledShowsBackground ? m_background : QApplication::palette(this).color(QPalette::Disabled, QPalette::Base));
    setPalette(p);
}

void DBEdit::showField(Field* field) { setText(field ? field->displayText() : QString()); }

void DBEdit::writeField(Field* field)
{
    if (field)
        field->setText(text());
}

int DBEdit::effectiveTypingLimit() const
{
    if (m_typingLimit > 0)
        return m_typingLimit;
    const Field* f = m_link.field();
    return f && f->type() == Field::Type::Text ? f->width() : 0;
}

void DBEdit::onTextChanged()
{
    if (m_background.isValid() && m_disabledShowsBackground == text().isEmpty()) {
        m_disabledShowsBackground = !text().isEmpty();
        showDisabledBackground();
    }
    if (!m_link.isLoading())
        m_link.setModified(true);
    Q_EMIT changed();
}

void DBEdit::onTextEdited()
{
    const int limit = effectiveTypingLimit();
    // A paste past the limit is refused as a typed character would be.
    if (limit > 0 && CodePoints::length(text()) > limit && text().size() > m_beforeEdit.size()) {
        setText(m_beforeEdit);
        return;
    }
    m_link.setModified(true);
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    m_beforeEdit = text();
    QString typed = event->text();
    if (!typed.isEmpty()) {
        KeyPress key {event->key(), typed, false};
        Q_EMIT keyPressed(&key);
        if (key.discard || key.text.isEmpty()) {
            event->accept();
            return;
        }
        typed = key.text;
    }
    const bool printable = CodePoints::isPrintable(typed);
    const bool editing = printable || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (editing && !isReadOnly() && m_link.isBound() && !m_link.ensureEditGuarded(this)) {
        event->accept();
        return;
    }
    if (printable && !acceptsTyped(typed)) {
        event->accept();
        return;
    }
    if (printable) {
        const int limit = effectiveTypingLimit();
        if (limit > 0 && CodePoints::length(text()) - CodePoints::length(selectedText()) + CodePoints::length(typed) > limit) {
            event->accept();
            return;
        }
        if (m_upperCase)
            typed = typed.toUpper();
        if (typed != event->text()) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(), ushort(event->count()));
            QLineEdit::keyPressEvent(&changed);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool DBEdit::acceptsTyped(const QString& typed) const
{
    // A number field takes digits, and a sign in front; anything else it would refuse on leaving.
    const Field* f = m_link.field();
    if (!f || f->type() != Field::Type::Integer)
        return true;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        const bool sign = c == QLatin1Char('-') && i == 0 && cursorPosition() == 0 && !text().startsWith(QLatin1Char('-'));
        if (!c.isDigit() && !sign)
            return false;
    }
    return true;
}

void DBEdit::inputMethodEvent(QInputMethodEvent* event)
{
    m_beforeEdit = text();
    QLineEdit::inputMethodEvent(event);
}

void DBEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key());
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const QString refusal = m_link.commitOnLeaving(event->reason());
    if (refusal.isEmpty())
        return;
    // Worded for the nurse: the item wants a whole number, whatever its column is called.
    const Field* f = m_link.field();
    refuseExit(f && f->type() == Field::Type::Integer
                   ? QStringLiteral("\"%1\" is not a whole number. Please enter digits only.").arg(text())
                   : refusal);
}

void DBEdit::refuseExit(const QString& message)
{
    Dialogs::error(message, this);
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

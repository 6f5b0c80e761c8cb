#include "platform/controls/DBEdit.h"

#include "platform/controls/ControlState.h"
#include "platform/data/CodePoints.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link([this] { showField(m_link.field()); }, [this] { writeWorded(); })
    , m_colours(this)
{
    connect(this, &QLineEdit::textChanged, this, &DBEdit::onTextChanged);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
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
    m_colours.setFilled(!text().isEmpty());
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
    // A number field takes digits, and a sign in front; a date field digits and
    // the separators of the date format. Anything else they would refuse on leaving.
    const Field* f = m_link.field();
    if (!f)
        return true;
    if (f->type() == Field::Type::Date) {
        const QString format = Field::dateFormat();
        return std::all_of(typed.cbegin(), typed.cend(), [&format](QChar c) {
            return c.isDigit() || (!c.isLetter() && format.contains(c));
        });
    }
    if (f->type() != Field::Type::Integer)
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
    if (!refusal.isEmpty())
        refuseLeaving(refusal);
}

void DBEdit::writeWorded()
{
    try {
        writeField(m_link.field());
    } catch (const FieldConversionError& e) {
        // Whoever ends with this error tells it: no second message for it.
        m_refusalPending = false;
        takeFocusBack();
        throw FieldConversionError(wordedRefusal(QString::fromUtf8(e.what())));
    }
}

QString DBEdit::wordedRefusal(const QString& technical) const
{
    // What the item wants, whatever its column is called.
    const Field* f = m_link.field();
    const Field::Type type = f ? f->type() : Field::Type::Text;
    if (type == Field::Type::Integer)
        return notANumberMessage(text());
    if (type == Field::Type::Date)
        return notADateMessage(text());
    return technical;
}

QString DBEdit::notADateMessage(const QString& typed)
{
    return QStringLiteral("\"%1\" is not a date. Please type the date as %2, for example %3.")
        .arg(typed, Field::dateFormat().toUpper(), Field::formatDate(QDate(1950, 1, 31)));
}

QString DBEdit::notANumberMessage(const QString& typed)
{
    return QStringLiteral("\"%1\" is not a whole number. Please enter digits only.").arg(typed);
}

void DBEdit::refuseLeaving(const QString& message)
{
    // Back into the edit at once, so the move under way stops here (an exit
    // rule, a page change); the message comes once the focus has settled: a
    // box shown in the middle of a focus change leaves the window without it.
    takeFocusBack();
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (!m_refusalPending)
                return;
            m_refusalPending = false;
            Dialogs::error(message, this);
            takeFocusBack();
        },
        Qt::QueuedConnection);
}

void DBEdit::takeFocusBack()
{
    if (ControlState::focusIfPossible(this))
        selectAll();
}

#include "platform/controls/DBEdit.h"

#include "platform/controls/ControlState.h"
#include "platform/data/CodePoints.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_link([this] { showField(m_link.field()); }, [this] { writeWorded(); })
    , m_colours(this)
{
    connect(this, &QLineEdit::textChanged, this, &DBEdit::onTextChanged);
    new TextEntry(this, [this](TextEntry::Offer& offer) { return judgeEntry(offer); }, Dialogs::Kind::Error);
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

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    // Typed characters came through the entry rule; here the keys that type
    // no character (Backspace, Enter) meet the key rules.
    const QString typed = event->text();
    if (!typed.isEmpty() && !CodePoints::isPrintable(typed)) {
        KeyPress key {event->key(), typed};
        Q_EMIT keyPressed(&key);
        if (key.discard || key.text.isEmpty()) {
            event->accept();
            return;
        }
    }
    const bool editing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (editing && !isReadOnly() && m_link.isBound() && !m_link.ensureEditGuarded(this)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

std::optional<QString> DBEdit::judgeEntry(TextEntry::Offer& offer)
{
    // Each character as if typed: a key rule may drop or replace it.
    QString taken;
    QString refused;
    QString takes;
    for (qsizetype i = 0; i < offer.text.size();) {
        const bool pair = i + 1 < offer.text.size() && offer.text.at(i).isHighSurrogate() && offer.text.at(i + 1).isLowSurrogate();
        const qsizetype units = offer.typed() ? offer.text.size() : pair ? 2 : 1;
        KeyPress key {offer.key, offer.text.mid(i, units)};
        i += units;
        Q_EMIT keyPressed(&key);
        if (key.discard || key.text.isEmpty()) {
            refused += offer.text.mid(i - units, units);
            if (takes.isEmpty())
                takes = key.takes;
        } else {
            taken += key.text;
        }
    }
    if (refused.isEmpty()) {
        refused = refusedByKind(offer, taken);
        takes = kindTakes();
    }
    offer.text = m_upperCase ? taken.toUpper() : taken;
    const int limit = effectiveTypingLimit();
    const qsizetype wouldHold = CodePoints::length(offer.result());
    const bool tooLong = limit > 0 && wouldHold > limit;
    const QString box = dataField().isEmpty() ? objectName() : dataField();
    if (refused.isEmpty() && !tooLong) {
        if (const QString lastPlace = TextEntry::lastPlaceRefusal(box, offer.result(), limit); !lastPlace.isEmpty())
            return lastPlace;
        if (!offer.asking && m_link.isBound() && !m_link.ensureEditGuarded(this))
            return QString();  // the data set said why
        return std::nullopt;
    }
    const QString characters = refused.isEmpty() ? QString() : TextEntry::charactersRefused(box, refused, takes.isEmpty() ? kindTakes() : takes);
    return TextEntry::refusal(box, characters, limit, wouldHold, QStringLiteral("character"));
}

QString DBEdit::refusedByKind(const TextEntry::Offer& offer, const QString& text) const
{
    // A number field takes digits, and a sign in front; a date field digits and
    // the separators of the date format: anything else they would refuse on
    // leaving. No field takes a character that does not show (a control,
    // format or private-use character): the box would hold it unseen.
    const Field* f = m_link.field();
    if (!f || (f->type() != Field::Type::Date && f->type() != Field::Type::Integer))
        return CodePoints::unprintable(text);
    const QString format = Field::dateFormat();
    const bool signFree = offer.at == 0 && !offer.before.mid(offer.replaced).startsWith(QLatin1Char('-'));
    QString refused;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool takes = f->type() == Field::Type::Date
            ? isAsciiDigit(c) || (!c.isLetter() && c.isPrint() && format.contains(c))
            : isAsciiDigit(c) || (c == QLatin1Char('-') && i == 0 && signFree);
        if (!takes)
            refused += c;
    }
    return refused;
}

QString DBEdit::kindTakes() const
{
    const Field* f = m_link.field();
    if (f && f->type() == Field::Type::Date)
        return QStringLiteral("a date typed as %1, such as %2").arg(Field::dateFormat().toUpper(), Field::formatDate(QDate(1950, 1, 31)));
    if (f && f->type() == Field::Type::Integer)
        return QStringLiteral("a whole number in digits");
    return QStringLiteral("printable characters only");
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

void DBEdit::takeFocusBack() { ControlState::focusToReplace(this); }

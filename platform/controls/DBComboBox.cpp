/*
 * Keeps a shown text apart from the stored value and translates between them: value() goes from
 * entry to code, textForValue() from code to entry. Both the record and the program end in show(),
 * which sets index, text and colour together without changed(). A pick, or an erase in a fixed
 * list, goes through userChange(), which asks for edit mode, shows, commits and then tells
 * changed(). Typing in an editable box only marks the link modified, and the commit waits until
 * the focus leaves.
 */
#include "platform/controls/DBComboBox.h"

#include "platform/controls/ComboFont.h"
#include "platform/controls/ControlState.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_link(
          [this] {
              Field* f = m_link.field();
              const QString stored = f ? f->asText() : QString();
              // The same value shown again keeps its look: an entry, or the code a narrow list shows.
              if (!text().isEmpty() && value() == stored)
                  return;
              show(textForValue(stored));
          },
          [this] { writeField(); })
    , m_colours(this)
{
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &DBComboBox::onActivated);
}

void DBComboBox::setEntries(const QStringList& shown, const QStringList& codes)
{
    // Read before clear() empties the box; shown again at the end, so the answer outlives a new
    // list even when it is not among the entries.
    const QString current = text();
    QScopedValueRollback<bool> showing(m_showing, true);
    m_entries = shown;
    m_codes = codes;
    clear();
    // An entry beyond the end of the codes stands for itself, as it does in value().
    for (int i = 0; i < shown.size(); ++i)
        addItem(shown.at(i), i < codes.size() ? codes.at(i) : shown.at(i));
    show(current);
}

void DBComboBox::setEditable(bool editable)
{
    // Read before the switch, because text() looks in the edit for an editable box and in m_shown
    // for a fixed list.
    const QString current = text();
    QComboBox::setEditable(editable);
    if (editable) {
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (m_link.isBound() && !m_link.ensureEditGuarded(this))
                return;
            m_colours.setFilled(!currentText().isEmpty());
            m_link.setModified(true);
            Q_EMIT changed();
        });
    }
    show(current);
}

QString DBComboBox::text() const { return isEditable() ? currentText() : m_shown; }

void DBComboBox::show(const QString& text)
{
    QScopedValueRollback<bool> showing(m_showing, true);
    // A text that is no entry gives -1, which leaves a fixed list without a current entry while
    // m_shown still holds the text.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    // Must follow setCurrentIndex(), which replaces the edit's text with the entry's, or empties
    // it for -1.
    if (isEditable())
        setEditText(text);
    m_shown = text;
    m_colours.setFilled(!text.isEmpty());
    update();
}

void DBComboBox::setText(const QString& text)
{
    if (text == this->text())
        return;
    show(text);
    if (!m_link.isLoading())
        m_link.setModified(true);
}

QString DBComboBox::value() const
{
    const QString shown = text();
    // With the entry "-" coded "-2", a shown "-" gives "-2", while a shown "7" that is no entry
    // gives "7". Of two equal entries the first one's code is taken.
    const int index = m_entries.indexOf(shown);
    if (index >= 0 && index < m_codes.size())
        return m_codes.at(index);
    return shown;
}

QString DBComboBox::textForValue(const QString& value) const
{
    const int index = m_codes.indexOf(value);
    if (index >= 0 && index < m_entries.size())
        return m_entries.at(index);
    return value;
}

void DBComboBox::writeField()
{
    Field* f = m_link.field();
    if (!f)
        return;
    const QString v = value();
    if (v.isEmpty())
        f->clear();
    else
        f->setText(v);
}

void DBComboBox::onActivated(int index)
{
    if (m_showing)
        return;
    userChange(itemText(index));
}

void DBComboBox::userChange(const QString& picked)
{
    guarded(
        [&] {
            // ensureEdit() needs no guard of its own here, as the whole change runs inside
            // guarded(). By now the combo has already moved to the picked entry, so a refusal has
            // to show the old answer again.
            if (m_link.isBound() && !m_link.ensureEdit()) {
                show(m_shown);  // the record cannot change: keep the answer
                return;
            }
            show(picked);
            if (m_link.isBound()) {
                m_link.setModified(true);
                // Committed before changed(), so a handler finds the field already written; a
                // commit that throws skips changed().
                m_link.commit();
            }
            Q_EMIT changed();
        },
        this);
}

void DBComboBox::showPopup()
{
    giveListTheBoxFont(this);
    QComboBox::showPopup();
}

void DBComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The shown text, which need not be one of the entries.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = m_shown;
    // The current entry's icon would belong to a different text.
    if (currentIndex() < 0 || itemText(currentIndex()) != m_shown)
        option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DBComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the page, never the answer.
    event->ignore();
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    // Delete or Backspace takes a fixed list's answer back, as the nurse's change.
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // The keypad flag is masked out so that the keypad's Delete counts too; with Ctrl, Shift or
    // Alt the key takes the ordinary path below.
    if (erase && !isEditable() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!m_shown.isEmpty())
            userChange(QString());
        return;
    }
    if (!event->text().isEmpty()) {
        // Handed out by pointer: a handler may discard the key, empty its text or put another text
        // in its place, and the code below acts on what comes back.
        KeyPress key {event->key(), event->text(), false};
        Q_EMIT keyPressed(&key);
        if (key.discard || key.text.isEmpty()) {
            event->accept();
            return;
        }
        if (key.text != event->text()) {
            // The event's text cannot be changed in place, so a copy carries the new text with the
            // same key and modifiers.
            QKeyEvent changedKey(event->type(), event->key(), event->modifiers(), key.text, event->isAutoRepeat(), ushort(event->count()));
            QComboBox::keyPressEvent(&changedKey);
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A fixed list has no typing waiting to be committed; userChange() has written the pick
    // already.
    if (!isEditable())
        return;
    // An empty string means nothing was refused. Otherwise the message comes first and the focus
    // returns after it, with the text selected for retyping.
    const QString refusal = m_link.commitOnLeaving(event->reason());
    if (!refusal.isEmpty()) {
        Dialogs::error(refusal, this);
        ControlState::focusToReplace(this);
    }
}

#include "platform/controls/TextEntry.h"

#include "platform/data/CodePoints.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

QChar maskBlank(const QLineEdit* edit)
{
    const QString mask = edit->inputMask();
    if (mask.isEmpty())
        return {};
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    return semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QLatin1Char(' ');
}

}  // namespace

QString TextEntry::Offer::result() const
{
    if (emptyMask.isEmpty()) {
        QString after = before;
        after.replace(at, replaced, text);
        return after;
    }
    // A masked box: what fills its places, in order. Its blanks and fixed
    // characters ("-"), and those and spaces in the text, are the mask's to place.
    const auto fills = [this](QChar c) { return c != blank && !c.isSpace() && !emptyMask.contains(c); };
    QString after;
    for (qsizetype i = 0; i <= before.size(); ++i) {
        if (i == at) {
            for (const QChar c : text) {
                if (fills(c))
                    after += c;
            }
        }
        const bool kept = i < before.size() && (i < at || i >= at + replaced);
        if (kept && (i >= emptyMask.size() || emptyMask.at(i) == blank) && fills(before.at(i)))
            after += before.at(i);
    }
    return after;
}

TextEntry::TextEntry(QLineEdit* edit, Judge judge, Dialogs::Kind kind)
    : QObject(edit)
    , m_edit(edit)
    , m_judge(std::move(judge))
    , m_kind(kind)
{
    edit->installEventFilter(this);
}

QString TextEntry::charactersRefused(const QString& box, const QString& refused, const QString& takes)
{
    return QStringLiteral("%1: %2 cannot go into this box, which takes %3.").arg(box, CodePoints::named(refused), takes);
}

QString TextEntry::refusal(const QString& box, const QString& characters, qsizetype most, qsizetype wouldHold, const QString& unit)
{
    if (most <= 0 || wouldHold <= most)
        return characters;
    const QString length = QStringLiteral("box holds at most %1 %2; with the text it would hold %3.").arg(most).arg(unit).arg(wouldHold);
    return characters.isEmpty() ? QStringLiteral("%1: the %2").arg(box, length) : characters + QStringLiteral(" The ") + length;
}

bool TextEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Only what brings text is looked at: other events also come while the
    // edit is being destroyed, when it is a QLineEdit no more.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::InputMethod: break;
    default: return false;
    }
    if (watched != m_edit || m_passing || m_edit->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu: return contextMenu(static_cast<QContextMenuEvent*>(event));
    case QEvent::MouseButtonRelease: return middleClick(static_cast<QMouseEvent*>(event));
    case QEvent::Drop: return drop(static_cast<QDropEvent*>(event));
    case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(event));
    default: return false;
    }
}

bool TextEntry::keyPress(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        // An empty clipboard only takes the selection away, as the edit does it.
        if (QGuiApplication::clipboard()->text().isEmpty())
            return false;
        pasteFromClipboard();
        return true;
    }
    // What the edit would type: printable text, not a Ctrl shortcut.
    const QString typed = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!CodePoints::isPrintable(typed) || mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    Offer offer = offerAtCursor(m_edit, Way::Typed, typed);
    offer.key = event->key();
    if (!judged(offer))
        return true;
    if (offer.text == typed)
        return false;
    QKeyEvent rewritten(event->type(), event->key(), mods, offer.text, event->isAutoRepeat(), ushort(event->count()));
    pass(&rewritten);
    return true;
}

bool TextEntry::contextMenu(QContextMenuEvent* event)
{
    // The edit's own menu, whose Paste comes through here.
    QMenu* menu = m_edit->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // Qt 6.4 connects Paste by name; a later Qt may connect it by member.
        const bool paste = QObject::disconnect(action, &QAction::triggered, m_edit, &QLineEdit::paste)
            || QObject::disconnect(action, SIGNAL(triggered()), m_edit, SLOT(paste()));
        if (paste)
            connect(action, &QAction::triggered, this, &TextEntry::pasteFromClipboard);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}

bool TextEntry::middleClick(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection())
        return false;
    // As the edit does it: the text goes in where the press put the cursor.
    m_edit->deselect();
    Offer offer = offerAtCursor(m_edit, Way::Pasted, clipboard->text(QClipboard::Selection));
    if (!offer.text.isEmpty() && judged(offer))
        put(offer);
    return true;
}

bool TextEntry::drop(QDropEvent* event)
{
    // Text moved inside the box brings nothing new.
    if (event->source() == m_edit || !event->mimeData()->hasText())
        return false;
    Offer offer = offerAtCursor(m_edit, Way::Dropped, event->mimeData()->text());
    offer.at = m_edit->cursorPositionAt(event->position().toPoint());
    offer.replaced = 0;
    if (!judged(offer)) {
        event->ignore();
        return true;
    }
    m_edit->deselect();
    put(offer);
    event->acceptProposedAction();
    return true;
}

bool TextEntry::inputMethod(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty())
        return false;
    Offer offer = offerAtCursor(m_edit, Way::InputMethod, commit);
    const bool taken = judged(offer);
    if (taken && offer.text == commit)
        return false;
    // Refused, the composition ends with nothing committed; rewritten, the new text is committed.
    QInputMethodEvent instead(QString(), {});
    if (taken)
        instead.setCommitString(offer.text, event->replacementStart(), event->replacementLength());
    pass(&instead);
    return true;
}

TextEntry::Offer TextEntry::offerAtCursor(const QLineEdit* edit, Way way, const QString& text)
{
    Offer offer;
    offer.way = way;
    offer.text = text;
    offer.blank = maskBlank(edit);
    if (offer.blank.isNull()) {
        offer.before = edit->text();
    } else {
        offer.before = edit->displayText();
        QLineEdit empty;
        empty.setInputMask(edit->inputMask());
        offer.emptyMask = empty.displayText();
    }
    if (edit->hasSelectedText()) {
        offer.at = edit->selectionStart();
        offer.replaced = edit->selectionLength();
    } else {
        offer.at = edit->cursorPosition();
    }
    return offer;
}

bool TextEntry::judged(Offer& offer)
{
    const std::optional<QString> refusal = m_judge(offer);
    if (!refusal)
        return true;
    if (!refusal->isEmpty())
        tell(*refusal);
    return false;
}

void TextEntry::put(const Offer& offer)
{
    // A mask would lay the text over what follows the cursor and drop what
    // finds no place; the box takes the whole text as judged instead.
    if (!offer.emptyMask.isEmpty()) {
        m_edit->setText(offer.result());
        m_edit->setModified(true);
        return;
    }
    if (offer.replaced > 0)
        m_edit->setSelection(int(offer.at), int(offer.replaced));
    else
        m_edit->setCursorPosition(int(offer.at));
    m_edit->insert(offer.text);
}

void TextEntry::pasteFromClipboard()
{
    if (m_edit->isReadOnly())
        return;
    Offer offer = offerAtCursor(m_edit, Way::Pasted, QGuiApplication::clipboard()->text());
    if (!offer.text.isEmpty() && judged(offer))
        put(offer);
}

void TextEntry::tell(const QString& words)
{
    QMetaObject::invokeMethod(
        this, [this, words] { Dialogs::ask(m_kind, words, {Dialogs::Button::Ok}, m_edit); }, Qt::QueuedConnection);
}

void TextEntry::pass(QEvent* event)
{
    m_passing = true;
    QCoreApplication::sendEvent(m_edit, event);
    m_passing = false;
}

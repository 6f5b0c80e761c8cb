#include "platform/controls/TextEntry.h"

#include "platform/controls/EntryNotice.h"
#include "platform/data/CodePoints.h"

#include <QAction>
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

void refuseDrag(QDropEvent* event)
{
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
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

QString TextEntry::counted(qsizetype n, const QString& noun)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(noun, n == 1 ? QString() : QStringLiteral("s"));
}

QString TextEntry::charactersRefused(const QString& box, const QString& refused, const QString& takes)
{
    return QStringLiteral("%1: %2 cannot go into this box, which takes %3.").arg(box, CodePoints::named(refused), takes);
}

QString TextEntry::refusal(const QString& box, const QString& characters, qsizetype most, qsizetype wouldHold, const QString& noun)
{
    if (most <= 0 || wouldHold <= most)
        return characters;
    const QString length = QStringLiteral("box holds at most %1; with the text it would hold %2.").arg(counted(most, noun)).arg(wouldHold);
    return characters.isEmpty() ? QStringLiteral("%1: the %2").arg(box, length) : characters + QStringLiteral(" The ") + length;
}

// Whether the edit would type the key's text, as Qt's own input control
// decides it: format characters (a zero-width joiner, a direction mark) with
// any modifiers, and printable and private-use characters unless Ctrl or
// Ctrl+Shift make the key a shortcut (Qt's printable counts the line and
// paragraph separators, which the judge then refuses). Control characters
// (Backspace, Enter) edit, and are the edit's.
bool TextEntry::typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

QString TextEntry::lastPlaceRefusal(const QString& box, const QString& after, qsizetype most)
{
    if (most <= 0 || CodePoints::length(after) != most)
        return {};
    const QString last = CodePoints::lastNotShownAlone(after);
    if (last.isEmpty())
        return {};
    return QStringLiteral("%1: %2 cannot fill the last place of this box, which takes there a character that shows on its own, "
                          "such as a letter.")
        .arg(box, CodePoints::named(last));
}

QClipboard::Mode TextEntry::pasteSource(const QKeyEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return QClipboard::Clipboard;
    const QString fromClipboard = clipboard->text(QClipboard::Clipboard);
    if (clipboard->text(QClipboard::Selection) == fromClipboard)
        return QClipboard::Clipboard;  // either gives the same
    // Qt's edit pastes the selection for some keys on some desktops and says
    // so nowhere it can be asked: an edit no one sees is given the key, and
    // the text it took tells where from.
    QLineEdit probe;
    QKeyEvent key(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(&probe, &key);
    return probe.text() == fromClipboard.left(probe.maxLength()) ? QClipboard::Clipboard : QClipboard::Selection;
}

bool TextEntry::eventFilter(QObject* watched, QEvent* event)
{
    // Only what brings text is looked at: other events also come while the
    // edit is being destroyed, when it is a QLineEdit no more.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod: break;
    default: return false;
    }
    if (watched != m_edit || m_passing)
        return false;
    if (takesNothing())
        return refuseWhileOff(event);
    switch (event->type()) {
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu: return contextMenu(static_cast<QContextMenuEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return middleButton(static_cast<QMouseEvent*>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove: return dragOver(static_cast<QDragMoveEvent*>(event));
    case QEvent::DragLeave: return dragLeft();
    case QEvent::Drop: return drop(static_cast<QDropEvent*>(event));
    case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(event));
    default: return false;
    }
}

bool TextEntry::takesNothing() const
{
    // Enabled as it is seen: a box inside a disabled group or page is off too.
    return !m_edit->isEnabled() || m_edit->isReadOnly();
}

bool TextEntry::refuseWhileOff(QEvent* event)
{
    // The filter sees what the box itself would ignore; none of it gets through.
    m_composition.reset();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: refuseDrag(static_cast<QDropEvent*>(event)); return true;
    case QEvent::InputMethod: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default: return false;  // keys and the context menu: an edit that is off types and pastes nothing
    }
}

bool TextEntry::keyPress(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        const QClipboard::Mode source = pasteSource(event);
        // An empty clipboard only takes the selection away, as the edit does it.
        if (QGuiApplication::clipboard()->text(source).isEmpty())
            return false;
        pasteFrom(source);
        return true;
    }
    if (!typesText(event))
        return false;
    const QString typed = event->text();
    Offer offer = offerAtCursor(m_edit, Way::Typed, typed);
    offer.key = event->key();
    if (!judged(offer))
        return true;
    if (offer.text == typed)
        return false;
    QKeyEvent rewritten(event->type(), event->key(), event->modifiers(), offer.text, event->isAutoRepeat(), ushort(event->count()));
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
            connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    return true;
}

bool TextEntry::middleButton(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection())
        return false;
    // The press leaves the cursor and the selection where they are: what is
    // refused must find the box as it was.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const QPoint at = event->position().toPoint();
    if (!m_edit->rect().contains(at))
        return true;
    Offer offer = offerAtCursor(m_edit, Way::Pasted, clipboard->text(QClipboard::Selection));
    // As the edit does it: the text goes in where the button was, nothing selected is replaced.
    offer.at = m_edit->cursorPositionAt(at);
    offer.replaced = 0;
    if (!offer.text.isEmpty() && judged(offer)) {
        m_edit->deselect();
        put(offer);
    }
    return true;
}

TextEntry::Offer TextEntry::dropOffer(const QDropEvent* event) const
{
    Offer offer = offerAtCursor(m_edit, Way::Dropped, event->mimeData()->text());
    offer.at = m_edit->cursorPositionAt(event->position().toPoint());
    offer.replaced = 0;
    return offer;
}

bool TextEntry::dragOver(QDragMoveEvent* event)
{
    // Judged where it is over the box (a sign goes only in front), as it
    // enters and as it moves: what a move answers is what the drag shows.
    // Text moved inside the box brings nothing new.
    if (event->source() == m_edit || !event->mimeData()->hasText())
        return false;
    Offer offer = dropOffer(event);
    offer.asking = true;
    if (judged(offer)) {
        // The edit moves its caret to show where the text would go; the box
        // gets its own back if the drag passes on.
        if (!m_beforeDrag)
            m_beforeDrag = shown();
        return false;
    }
    // No caret says the box would take it.
    if (m_beforeDrag)
        endDragOver();
    if (event->type() == QEvent::DragEnter) {
        // Entered all the same, or the drop would not come here to be told
        // it is refused; the move that follows the entering answers the drag.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        // The drag's cursor says the box will not take it.
        refuseDrag(event);
    }
    return true;
}

bool TextEntry::dragLeft()
{
    if (!m_beforeDrag)
        return false;
    endDragOver();
    return true;
}

void TextEntry::endDragOver()
{
    QDragLeaveEvent left;
    pass(&left);
    if (!m_beforeDrag)
        return;
    const Shown before = *m_beforeDrag;
    m_beforeDrag.reset();
    restore(before);
}

bool TextEntry::drop(QDropEvent* event)
{
    if (event->source() == m_edit || !event->mimeData()->hasText())
        return false;
    Offer offer = dropOffer(event);
    if (judged(offer)) {
        m_beforeDrag.reset();
        m_edit->deselect();
        put(offer);
        event->acceptProposedAction();
    } else {
        // The source is told nothing was taken, and keeps its text.
        refuseDrag(event);
    }
    // The edit's own drop would end its drag caret; this ends it instead,
    // and gives the box back as it was when nothing went in.
    endDragOver();
    return true;
}

bool TextEntry::inputMethod(QInputMethodEvent* event)
{
    // A composition that no longer finds the box as it left it was ended
    // without a word to the box (the program set its text, a click moved
    // its cursor): what it replaced is no longer its to give back.
    if (m_composition && !shown().looksAs(m_composition->left))
        m_composition.reset();
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        if (event->preeditString().isEmpty()) {
            m_composition.reset();
            return false;
        }
        // A composition that begins over a selection takes its place at once:
        // the box as it was is kept for a commit that is refused.
        const Shown before = m_composition ? m_composition->before : shown();
        pass(event);
        m_composition = Composition {before, shown()};
        return true;
    }
    Offer offer = commitOffer(event);
    const Shown before = m_composition ? m_composition->before : shown();
    m_composition.reset();
    const bool taken = judged(offer);
    if (taken && offer.text == commit)
        return false;
    // Refused, the composition ends with nothing committed; rewritten, the new text is committed.
    QInputMethodEvent instead(QString(), {});
    if (taken)
        instead.setCommitString(offer.text, event->replacementStart(), event->replacementLength());
    pass(&instead);
    if (!taken)
        restore(before);
    return true;
}

TextEntry::Offer TextEntry::commitOffer(const QInputMethodEvent* event) const
{
    Offer offer = offerAtCursor(m_edit, Way::InputMethod, event->commitString());
    if (event->replacementStart() == 0 && event->replacementLength() <= 0)
        return offer;
    // As the edit applies it: the selection goes (a masked box shows blanks
    // in its places), then the range from the cursor, if the text holds it all.
    if (offer.replaced > 0) {
        if (offer.emptyMask.isEmpty()) {
            offer.before.remove(offer.at, offer.replaced);
        } else {
            for (qsizetype i = offer.at; i < offer.at + offer.replaced && i < offer.emptyMask.size(); ++i)
                offer.before[i] = offer.emptyMask.at(i);
        }
    }
    offer.at = qMax<qsizetype>(0, offer.at + event->replacementStart());
    const qsizetype length = event->replacementLength();
    offer.replaced = length > 0 && offer.at + length <= offer.before.size() ? length : 0;
    offer.at = qMin(offer.at, offer.before.size());
    return offer;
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
    if (!refusal->isEmpty() && !offer.asking)
        tell(offer.way, *refusal);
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

void TextEntry::pasteFrom(QClipboard::Mode mode)
{
    if (takesNothing())
        return;
    Offer offer = offerAtCursor(m_edit, Way::Pasted, QGuiApplication::clipboard()->text(mode));
    if (!offer.text.isEmpty() && judged(offer))
        put(offer);
}

void TextEntry::tell(Way way, const QString& words)
{
    // Told beside the box while she types, so the keys that follow reach it;
    // text that came in one piece is told in a box once its event is over.
    if (way == Way::Typed || way == Way::InputMethod) {
        EntryNotice::show(m_edit, words);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, words] { Dialogs::ask(m_kind, words, {Dialogs::Button::Ok}, m_edit); }, Qt::QueuedConnection);
}

void TextEntry::pass(QEvent* event)
{
    m_passing = true;
    QCoreApplication::sendEvent(m_edit, event);
    m_passing = false;
}

TextEntry::Shown TextEntry::shown() const
{
    Shown s;
    // A masked box's text as shown: set again, it puts each character back in its place.
    s.text = m_edit->inputMask().isEmpty() ? m_edit->text() : m_edit->displayText();
    s.cursor = m_edit->cursorPosition();
    if (m_edit->hasSelectedText()) {
        s.selectionStart = m_edit->selectionStart();
        s.selectionLength = m_edit->selectionLength();
    }
    s.modified = m_edit->isModified();
    return s;
}

void TextEntry::restore(const Shown& before)
{
    if (shown().text != before.text) {
        m_edit->setText(before.text);
        m_edit->setModified(before.modified);
    }
    if (before.selectionLength > 0) {
        // Selected as she selected it: the cursor at the end she dragged to.
        if (before.cursor == before.selectionStart)
            m_edit->setSelection(before.selectionStart + before.selectionLength, -before.selectionLength);
        else
            m_edit->setSelection(before.selectionStart, before.selectionLength);
    } else {
        m_edit->setCursorPosition(before.cursor);
    }
}

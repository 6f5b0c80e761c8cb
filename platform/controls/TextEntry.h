#pragma once

#include "platform/ui/Dialogs.h"

#include <QClipboard>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QContextMenuEvent;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

// The one door text comes through into a one-line box: a typed key of any
// kind the edit would take (format and private-use characters too), the
// paste keys, the context menu's Paste, a middle-click paste, a drop from
// elsewhere and an input method's finished text are all judged by the box's
// one judge before the box takes any of it, on the text they bring and on
// the text the box would then hold. What the judge refuses is refused whole
// and changes nothing: the box keeps its text, selection and cursor (also
// when an input method's composition had already taken the place of the
// selection), and a refused drop is refused to its source, while the drag is
// still over the box. A drag passing over the box leaves its caret and
// selection as they were, and one it refuses shows no caret at all.
//
// A box that is off (disabled, also through a disabled group, or read-only)
// takes nothing by any of these ways and says nothing.
//
// How a refusal is told: what she types (a key, an input method's text) in
// a note beside the box (EntryNotice) that leaves the keys that follow to
// the box; text that comes in one piece (a paste or a drop) in one message
// box once the event that brought it is over.
// Programs' setText() does not pass here: a stored value is shown as it is.
class TextEntry : public QObject {
    Q_OBJECT
public:
    enum class Way { Typed, Pasted, Dropped, InputMethod };

    struct Offer {
        Way way = Way::Typed;
        int key = 0;             // Qt::Key of a typed key, 0 for text in one piece
        QString text;            // what comes in; the judge may rewrite it (upper case, a key rule's replacement)
        QString before;          // the box's text; a masked box's as shown, blanks included
        qsizetype at = 0;        // where the text goes into `before` (UTF-16 units)
        qsizetype replaced = 0;  // units of `before` it replaces: the selection
        QChar blank;             // a masked box's blank
        QString emptyMask;       // a masked box as it shows empty ("___-__-____"); empty without a mask
        bool asking = false;     // only asked (a drag over the box): the judge changes nothing and tells nothing

        bool typed() const { return way == Way::Typed; }
        // The box's text after the change, taken as an insertion. A masked
        // box's: the characters that fill its places, in order, without its
        // blanks and fixed characters, which the mask puts in itself.
        QString result() const;
    };

    // The offer of text going in at the edit's cursor, over its selection.
    static Offer offerAtCursor(const QLineEdit* edit, Way way, const QString& text);

    // Nothing: taken, as offer.text stands after the judge. Otherwise
    // refused, and these are the words that say why; an empty text when the
    // nurse has been told already (the data set said why).
    using Judge = std::function<std::optional<QString>(Offer& offer)>;

    // Guards the edit (and is its child); text in one piece refused is told in boxes of the kind.
    TextEntry(QLineEdit* edit, Judge judge, Dialogs::Kind kind);

    // Wording shared by the boxes' judges.
    // "<box>: "B" and "x" cannot go into this box, which takes <takes>."
    static QString charactersRefused(const QString& box, const QString& refused, const QString& takes);
    // The words for text refused for its characters (`characters`, a sentence
    // naming the box, or empty), for holding more than `most` of `noun`
    // ("character", "digit"; 0: no limit), or both; empty when neither.
    static QString refusal(const QString& box, const QString& characters, qsizetype most, qsizetype wouldHold, const QString& noun);
    // A box takes a character that does not show as itself (an accent apart
    // from its letter, a space other than the blank) only where a letter can
    // still follow it: the words for text after which the box (`most`
    // characters) would be full with such a character last; empty otherwise.
    static QString lastPlaceRefusal(const QString& box, const QString& after, qsizetype most);
    // "1 character", "9 characters".
    static QString counted(qsizetype n, const QString& noun);

    // Whether a one-line or a multi-line edit types the key's text as Qt's
    // own input control decides it: keys that edit (Backspace, Enter) and
    // shortcuts type nothing.
    static bool typesText(const QKeyEvent* event);

    // Where the edit takes the text of this paste key from: the clipboard,
    // or on X11 for Ctrl+Shift+Insert the selection.
    static QClipboard::Mode pasteSource(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box as it was before an entry began, to go back to when it is refused.
    struct Shown {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        bool modified = false;

        // The same text, cursor and selection.
        bool looksAs(const Shown& other) const
        {
            return text == other.text && cursor == other.cursor && selectionStart == other.selectionStart
                && selectionLength == other.selectionLength;
        }
    };
    // An input method's composition under way: the box before it began, and
    // as its last event left it.
    struct Composition {
        Shown before;
        Shown left;
    };

    bool takesNothing() const;
    bool refuseWhileOff(QEvent* event);
    bool keyPress(QKeyEvent* event);
    bool contextMenu(QContextMenuEvent* event);
    bool middleButton(QMouseEvent* event);
    bool dragOver(QDragMoveEvent* event);
    bool dragLeft();
    bool drop(QDropEvent* event);
    // Takes the edit's drag caret away, and gives the box back the caret and
    // selection it had before a drag came over it.
    void endDragOver();
    bool inputMethod(QInputMethodEvent* event);
    Offer dropOffer(const QDropEvent* event) const;
    // The commit's offer as the edit will apply it: over the selection, and
    // over the text around the cursor that the commit replaces.
    Offer commitOffer(const QInputMethodEvent* event) const;
    // Judges the offer; tells a refusal's words. True when taken.
    bool judged(Offer& offer);
    void put(const Offer& offer);
    void pasteFrom(QClipboard::Mode mode);
    void tell(Way way, const QString& words);
    // Hands an event to the edit past this door.
    void pass(QEvent* event);
    Shown shown() const;
    void restore(const Shown& before);

    QLineEdit* m_edit;
    Judge m_judge;
    Dialogs::Kind m_kind;
    bool m_passing = false;
    std::optional<Composition> m_composition;
    // While a drag the box would take is over it: the box before the edit's drag caret moved.
    std::optional<Shown> m_beforeDrag;
};

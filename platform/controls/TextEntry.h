#pragma once

#include "platform/ui/Dialogs.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

// The one door text comes through into a one-line box: a typed key, the
// paste keys (Ctrl+V, Shift+Insert), the context menu's Paste, a middle-click
// paste, a drop from elsewhere and an input method's finished text are all
// judged by the box's one judge before the box takes any of it, on the text
// they bring and on the text the box would then hold. What the judge refuses
// is refused whole: nothing of it enters, nothing is cut or left out.
//
// A refusal with words is told in one message box once the event that
// brought the text is over (never from inside a drop or a key press).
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

        bool typed() const { return way == Way::Typed; }
        // The box's text after the change, taken as an insertion. A masked
        // box's: the characters that fill its places, in order, without its
        // blanks and fixed characters, which the mask puts in itself.
        QString result() const;
    };

    // The offer of text going in at the edit's cursor, over its selection.
    static Offer offerAtCursor(const QLineEdit* edit, Way way, const QString& text);

    // Nothing: taken, as offer.text stands after the judge. An empty text:
    // refused without a word (a key a key rule drops). Otherwise refused,
    // and these are the words.
    using Judge = std::function<std::optional<QString>(Offer& offer)>;

    // Guards the edit (and is its child); refusals are told as boxes of the kind.
    TextEntry(QLineEdit* edit, Judge judge, Dialogs::Kind kind);

    // Wording shared by the boxes' judges.
    // "<box>: "B" and "x" cannot go into this box, which takes <takes>."
    static QString charactersRefused(const QString& box, const QString& refused, const QString& takes);
    // The words for text refused for its characters (`characters`, a sentence
    // naming the box, or empty), for holding more than `most` (counted in
    // `unit`; 0: no limit), or both; empty when neither.
    static QString refusal(const QString& box, const QString& characters, qsizetype most, qsizetype wouldHold, const QString& unit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    bool contextMenu(QContextMenuEvent* event);
    bool middleClick(QMouseEvent* event);
    bool drop(QDropEvent* event);
    bool inputMethod(QInputMethodEvent* event);
    // Judges the offer; tells a refusal's words. True when taken.
    bool judged(Offer& offer);
    void put(const Offer& offer);
    void pasteFromClipboard();
    void tell(const QString& words);
    // Hands an event to the edit past this door.
    void pass(QEvent* event);

    QLineEdit* m_edit;
    Judge m_judge;
    Dialogs::Kind m_kind;
    bool m_passing = false;
};

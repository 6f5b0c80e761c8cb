#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the 278 request can carry of a value the plan holds as text, in one
// place: the plan's text boxes judge by it what she types, pastes or drops,
// Validate judges the plan by it before it offers the lock, and the writer
// before it writes, so a plan that locks can be written. The request is
// written in Windows-1252 and separates its values with * : | ~ ^: a
// character outside that code page, a separator, a control character or
// one that does not show (a soft hyphen) has no place in it. Nothing is
// replaced or left out to make a value fit: it is refused, in words that
// name the box and the character and say what the box takes.
class X12Text {
public:
    // The plan's text values that the request carries, by their boxes.
    static const X12Text& lastName();
    static const X12Text& firstName();
    static const X12Text& middleInitial();
    static const X12Text& serviceCoordinator();
    static const X12Text& mcoName();

    // `most`: whole characters the box takes (its column's width);
    // `element`: where the value is written ("NM103"); `capitals`: written
    // in capital letters.
    X12Text(QString box, int most, QString element, bool capitals);

    const QString& box() const { return m_box; }
    int most() const { return m_most; }
    const QString& element() const { return m_element; }
    // The value as the request carries it: composed, without blanks around it, a name in capitals.
    QString written(const QString& value) const;
    // The text without the blanks around it; any other character stays, to be named.
    static QString withoutBlanksAround(const QString& text);

    // Text going into the box (`incoming`, judged composed), after which it
    // would hold `after`: what the box refuses of it, in words naming the
    // box, the characters and what the box takes; empty when it takes it.
    // How many characters the box holds is the box's own rule (most()).
    QString entryRefusal(const QString& incoming, const QString& after) const;
    // A value the box holds, stored or typed, judged as it is typed
    // (composed): why the request cannot carry it (a character, the box's
    // length, the element's), in words naming the box; empty when it can.
    QString valueRefusal(const QString& held) const;

    // What the boxes take, in the nurse's words.
    static const QString kTakes;
    // Whether the request carries the character.
    static bool carries(char32_t c);
    // The characters of the text the request does not carry, each once, in order.
    static QString refused(const QString& text);
    // Text as it is entered: a letter and its accent typed or pasted as two
    // characters ("e" and U+0301) become the one character they show ("é").
    static QString composed(const QString& text);
    // A code chosen from a list (`noun`: "plan code", "RUG group") holding a
    // character the request does not carry, or longer than `most`: words
    // saying to choose it from the list; empty when neither.
    static QString listCodeRefusal(const QString& box, const QString& code, int most, const QString& noun);

private:
    // The characters of the text that the request carries but not in capitals ("µ").
    QString withoutCapital(const QString& text) const;
    // The words for a name whose capitals make it longer than its element takes; empty when they do not.
    QString writtenTooLong(const QString& value, const QString& verb) const;

    QString m_box;
    int m_most = 0;
    QString m_element;
    bool m_capitals = false;
};

// The text in Windows-1252, the code page the files have always been written
// in; nothing when a character has no place in it.
std::optional<QByteArray> toWindows1252(const QString& text);

// The interchange's separators: element "*", component ":", repetition "|",
// segment "~", and "^", which many receivers read as the repetition
// separator. A value holding one would be split where it stands.
bool isX12Separator(QChar c);

#pragma once

#include "platform/controls/AnswerColours.h"
#include "platform/controls/FieldLink.h"
#include "platform/controls/KeyPress.h"
#include "platform/controls/TextEntry.h"

#include <QColor>
#include <QLineEdit>

// A one-line edit bound to a field.
//
// Events the rules connect to:
//   changed()          every change of the text: typing, a program's setText(),
//                      and the record being shown (not when the text stays the same)
//   keyPressed(KeyPress*)  a typed character, before the edit takes it; also
//                      each character of pasted or dropped text
//   keyReleased(int)   a key let go (Qt::Key)
//   enter and exit     through the window's FocusTracker
// What enters: typed keys, pastes of every kind, drops and an input method's
// text pass one rule (TextEntry): the key rules (keyPressed) for each
// character, then the field's kind (an integer field takes digits, a date
// field digits and the date's separators, and none a character that does
// not show), then at most typingLimit() characters (the text field's width
// when none is set, so nothing typed is cut when it is stored). What the
// rule refuses is refused whole, and the words name the box (its field),
// what it takes and, when it is too long, its length: beside the box for a
// typed key, in one message for text in one piece. Text set by the program
// or shown from the record is never judged or cut.
// Writing: the text goes into the field when the edit is left and when the
// data set posts. A text the field still refuses ("02/30/1941") keeps the
// focus in the edit when it is left, with the text selected, and one message
// says in the nurse's words what the box wants; in a post it ends the post
// with that message and the focus goes back into the edit. setText() by the
// program marks the edit modified, so the text reaches the field with the
// next post.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    QString dataField() const { return m_link.dataField(); }
    Field* field() const { return m_link.field(); }
    bool isFieldModified() const { return m_link.isModified(); }

    int typingLimit() const { return m_typingLimit; }
    void setTypingLimit(int characters) { m_typingLimit = characters; }
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on) { m_upperCase = on; }
    // A background that stays visible also while the edit is disabled, as
    // long as it shows an answer: a disabled empty edit looks closed.
    void setBackgroundColor(const QColor& color) { m_colours.setBackground(color); }

    // Writes pending text into the field now (as leaving the edit does); throws on a refused value.
    void commit() { m_link.commit(); }
    // What the nurse is told when a date field refuses the typed text.
    static QString notADateMessage(const QString& typed);
    // What the nurse is told when a whole-number field refuses the typed text.
    static QString notANumberMessage(const QString& typed);

Q_SIGNALS:
    void changed();
    void keyPressed(KeyPress* key);
    void keyReleased(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The value the field gets; the mask edit and the date picker refine it.
    virtual void writeField(Field* field);
    virtual void showField(Field* field);
    int effectiveTypingLimit() const;
    FieldLink& link() { return m_link; }

private:
    std::optional<QString> judgeEntry(TextEntry::Offer& offer);
    // The characters of the text that the field's kind does not take there.
    QString refusedByKind(const TextEntry::Offer& offer, const QString& text) const;
    QString kindTakes() const;
    void onTextChanged();
    // Writes the text; a refused one throws the message worded for the nurse.
    void writeWorded();
    QString wordedRefusal(const QString& technical) const;
    void refuseLeaving(const QString& message);
    void takeFocusBack();

    FieldLink m_link;
    int m_typingLimit = 0;
    bool m_upperCase = false;
    AnswerColours m_colours;
    bool m_refusalPending = false;  // a refusal's message waits for the focus to settle
};

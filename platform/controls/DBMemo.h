#pragma once

#include "platform/controls/AnswerColours.h"
#include "platform/controls/FieldLink.h"
#include "platform/controls/KeyPress.h"

#include <QPlainTextEdit>

#include <optional>

// A multi-line text bound to a field. Line breaks are kept as one "\n" each
// and count as one character against maxLength(); the program's own text is
// never cut. Writes its field when left and when the data set posts, like DBEdit.
// What it shows is what it stores: a no-break space stays one, and what a
// one-line box refuses for not showing (a control or format character, a
// soft hyphen, a private-use character) is refused here too, by every way
// in (a typed key, a paste of any kind, a drop, an input method's text),
// whole and with words naming it: beside the memo for what is typed, in a
// message for text in one piece. Tabs and line breaks it takes.
// Events: changed() on every change of the text, keyPressed, keyReleased;
// enter and exit through the window's FocusTracker.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    QString dataField() const { return m_link.dataField(); }
    Field* field() const { return m_link.field(); }
    bool isFieldModified() const { return m_link.isModified(); }

    // The text as shown: line breaks as "\n", no-break spaces kept.
    QString text() const;
    void setText(const QString& text);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int characters) { m_maxLength = characters; }
    void commit() { m_link.commit(); }
    // The answer colour, kept while the memo is disabled only as long as it holds text.
    void setBackgroundColor(const QColor& color) { m_colours.setBackground(color); }

Q_SIGNALS:
    void changed();
    void keyPressed(KeyPress* key);
    void keyReleased(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int roomLeft() const;
    // Why the memo does not take the text coming in; empty when it does.
    QString refusalOf(const QString& incoming) const;
    // Text in one piece refused: told in a message once the event that brought it is over.
    void tellLater(const QString& words);

    FieldLink m_link;
    int m_maxLength = 0;
    QString m_shown;
    AnswerColours m_colours;
    bool m_dropJudged = false;  // a drop's text, judged as it came, on its way in
    // An input method's composition under way over a selection, which it took
    // away: where it was and what it held, to give back if the text is refused.
    struct Replaced {
        int at = 0;
        QString text;
    };
    std::optional<Replaced> m_composingOver;
    bool m_composing = false;
};

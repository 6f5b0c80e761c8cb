#pragma once

#include "platform/controls/AnswerColours.h"
#include "platform/controls/FieldLink.h"
#include "platform/controls/KeyPress.h"

#include <QPlainTextEdit>

// A multi-line text bound to a field. Line breaks are kept as one "\n" each
// and count as one character against maxLength(); the program's own text is
// never cut. Writes its field when left and when the data set posts, like DBEdit.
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

    QString text() const { return toPlainText(); }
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

private:
    int roomLeft() const;

    FieldLink m_link;
    int m_maxLength = 0;
    QString m_shown;
    AnswerColours m_colours;
};

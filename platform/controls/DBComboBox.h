#pragma once

#include "platform/controls/AnswerColours.h"
#include "platform/controls/FieldLink.h"
#include "platform/controls/KeyPress.h"

#include <QComboBox>
#include <QStringList>

// A list box bound to a field, with shown entries and, optionally, a stored
// code for each entry ("-" shown, "-2" stored).
//
// text() is the shown text. It may differ from every entry: a stored value
// that is no code of the list is shown as it is, and the program may show
// any text with setText(). value() is the code of the entry whose text equals
// the shown text, or the shown text itself.
//
// Events: changed() only when the user picks an entry or types (never when the
// program or the record changes the text); keyPressed; enter and exit through
// the window's FocusTracker. A user's pick is written into the field at once
// (an empty value leaves the field null); text set by the program reaches the
// field with the next post. When the record is shown again, a box whose shown
// text already stands for the field's value (its entry, or the entry's code)
// keeps that text. The mouse wheel never changes the answer.
// A fixed list (not editable) takes only its entries; typing picks the
// matching entry, and Delete or Backspace empties the answer as the user's
// change. An editable box takes free text and offers no completion.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    QString dataField() const { return m_link.dataField(); }
    Field* field() const { return m_link.field(); }
    bool isFieldModified() const { return m_link.isModified(); }

    // Entries as shown, and their stored codes (none: an entry stores its text).
    void setEntries(const QStringList& shown, const QStringList& codes = {});
    QStringList entries() const { return m_entries; }
    QStringList codes() const { return m_codes; }
    void setHint(const QString& hint) { setToolTip(hint); }
    // The answer colour, kept while the box is disabled only as long as it shows an answer.
    void setBackgroundColor(const QColor& color) { m_colours.setBackground(color); }
    void setEditable(bool editable);

    QString text() const;
    // Shows a text as the program's change: no changed(), written at the next post.
    void setText(const QString& text);
    QString value() const;
    // The entry text shown for a stored value: its entry, or the value itself.
    QString textForValue(const QString& value) const;
    void commit() { m_link.commit(); }
    // The list opens in the box's font.
    void showPopup() override;

Q_SIGNALS:
    void changed();
    void keyPressed(KeyPress* key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show(const QString& text);
    void onActivated(int index);
    // The user's pick (empty: the answer taken back): shown, written into the field, changed().
    void userChange(const QString& picked);
    void writeField();

    FieldLink m_link;
    QStringList m_entries;
    QStringList m_codes;
    QString m_shown;  // a fixed list's shown text
    bool m_showing = false;
    AnswerColours m_colours;
};

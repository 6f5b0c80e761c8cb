#pragma once

#include "platform/controls/FieldLink.h"
#include "platform/controls/FormCheckBox.h"

// A check box bound to a logical field: true shows checked, false unchecked
// and null the grayed third state. A box starts unchecked before it is bound.
//
// checkChanged() is the box's click event. It runs after every change of the
// shown state, whatever made it: the user's click, the program setting the
// box, a write of its field, the record being shown or re-read after a post.
// It does not run when the state stays the same. A disabled box still follows
// its field and still runs it.
//
// The user's clicks go grayed -> checked -> unchecked -> checked (never back to
// grayed) and are written into the field at once ("True"/"False"); a state
// set by the program reaches the field with the next post.
//
// A box over a text field has its own checked and unchecked values: it shows
// checked for the first, unchecked for the second and grayed for anything else.
//
// On screen the grayed state (no answer) is drawn as an empty box, like an
// unchecked one (FormCheckBox); only a checked box shows a tick.
class DBCheckBox : public FormCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setDataField(name); }
    QString dataField() const { return m_link.dataField(); }
    Field* field() const { return m_link.field(); }
    bool isFieldModified() const { return m_link.isModified(); }
    void commit() { m_link.commit(); }
    void setValues(const QString& checked, const QString& unchecked);

Q_SIGNALS:
    void checkChanged();

protected:
    void nextCheckState() override;

private:
    void onStateChanged();
    void writeField();

    void showField();

    FieldLink m_link;
    bool m_userChange = false;
    QString m_checkedValue;  // empty: a logical field
    QString m_uncheckedValue;
};

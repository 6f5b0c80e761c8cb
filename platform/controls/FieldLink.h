#pragma once

#include "platform/data/DataSource.h"

#include <QString>

#include <functional>

class QWidget;

// Binds one control to one field of a data source.
//
// The control shows the field whenever the record is shown again (open,
// scroll, post, cancel) or the field is written; either drops the control's
// pending text, so the field wins. A control whose text was changed, by the
// user or by the program, is "modified" and writes its text into the field
// when the data set posts (and, for edits, when the control is left).
class FieldLink : public DataLink {
public:
    // show: puts the field's value on screen (field() may be null: show nothing).
    // write: puts the control's value into field(); may throw a conversion error.
    FieldLink(std::function<void()> show, std::function<void()> write);

    QString dataField() const { return m_fieldName; }
    void setDataField(const QString& name);
    void bind(DataSource* source, const QString& fieldName);

    // The bound field, or null when unbound, closed or unknown.
    Field* field() const;
    bool isBound() const { return dataSource() != nullptr && !m_fieldName.isEmpty(); }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Puts a browsing data set into edit state for a user change; false when
    // the field cannot be changed now (closed, read-only, no auto-edit).
    bool ensureEdit();
    // The same, showing any error in the error box instead of throwing.
    bool ensureEditGuarded(QWidget* parent);
    // Writes a modified control's value (auto-edit first); throws on a refused value.
    void commit();
    // When the control is left (not for another window or a popup): writes a
    // modified value. Returns the refusal's text, empty when it was taken.
    QString commitOnLeaving(Qt::FocusReason reason);
    // Runs show() with the loading flag set: control signals that come from
    // showing the field are not user or program changes.
    void show();
    bool isLoading() const { return m_loading; }

    void recordChanged() override;
    // A posted record: shown again when the control had pending text or its field changed.
    void recordPosted(const QList<Field*>& changed) override;
    void fieldChanged(Field* field) override;
    void updateRecord() override;

private:
    std::function<void()> m_show;
    std::function<void()> m_write;
    QString m_fieldName;
    mutable Field* m_field = nullptr;
    mutable const DataSet* m_fieldSet = nullptr;
    mutable int m_fieldGeneration = -1;
    bool m_modified = false;
    bool m_loading = false;
};

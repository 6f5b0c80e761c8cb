#pragma once

#include "platform/data/DataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class DataSource;

// What a bound control (or grid, navigator, detail table) hears from its data
// source. Calls are plain and synchronous: updateRecord() may throw to refuse
// a post (a value that does not convert), and the exception reaches the
// caller of post().
class DataLink {
public:
    virtual ~DataLink();

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    DataSet* dataSet() const;

    // The data set was opened, scrolled, posted, cancelled or closed.
    virtual void recordChanged() {}
    // The record was posted and read back: `changed` holds the fields whose
    // value differs from what was shown before. By default the whole record.
    virtual void recordPosted(const QList<Field*>& changed)
    {
        (void)changed;
        recordChanged();
    }
    // One field was written.
    virtual void fieldChanged(Field* field) { (void)field; }
    virtual void stateChanged() {}
    // Before a post: write pending control values into their fields.
    virtual void updateRecord() {}

private:
    friend class DataSource;
    DataSource* m_source = nullptr;
};

// The link between one data set and the controls bound to it.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

    // A user change in a bound control puts a browsing data set into edit state.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    // Edits the data set when it is browsing and autoEdit is on; true when it is editing.
    bool ensureEdit();

    // Called by the data set.
    void notifyRecordChanged();
    void notifyRecordPosted(const QList<Field*>& changed);
    void notifyFieldChanged(Field* field);
    void notifyStateChanged();
    void updateRecord();

Q_SIGNALS:
    void recordChanged();
    void fieldChanged(Field* field);
    void stateChanged();
    void dataSetChanged();

private:
    friend class DataLink;
    void attach(DataLink* link);
    void detach(DataLink* link);
    template <typename Call>
    void forEachLink(Call call);

    QPointer<DataSet> m_dataSet;
    QList<DataLink*> m_links;  // a link that leaves during a notification is blanked, then dropped
    int m_notifying = 0;
    bool m_autoEdit = true;
};

#pragma once

#include "platform/data/Field.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class DataSource;

// Rows of a table or query held in memory, with a current record that is
// browsed, edited or inserted and then posted.
//
// Opening reads every row and finishes the statement at once, so a data set
// never keeps a read open that would lock out writers on other connections.
//
// Order of a post: the bound controls write their pending text (a refused
// conversion ends the post here), the row is written (INSERT, or UPDATE of the
// changed columns only; nothing when no column changed), the state becomes
// Browse, the row is read back, the data sources are told the record was
// posted with the fields that reading it back changed (bound controls show
// those again, other links take it as a whole-record change; check boxes
// whose state changes run their click rules, which may edit and post again),
// then afterPost. A failed post throws DbError and keeps
// the state and every value of the record.
//
// Notifications go out after an operation has finished; handlers of the
// signals may edit, write fields and post again (bind them through the error
// guard: nothing may throw out of a signal).
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    void open();
    void close();  // pending changes are dropped, not posted
    // Reads the rows again, staying on the same row where it still exists.
    void refresh();

    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_current; }  // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moving first posts a changed record or drops an unchanged one.
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    // Starts editing the current record; does nothing while editing or inserting.
    // On an empty data set it inserts when editInsertsWhenEmpty is set and
    // fails otherwise.
    void edit();
    void insert();
    void append() { insert(); }
    void post();
    void cancel();
    void deleteCurrent();
    // Posts a changed record, drops an unchanged one.
    void checkBrowseMode();
    // Moves to the first row whose field equals the value (exact, case-sensitive).
    bool locate(const QString& fieldName, const QVariant& value);

    bool editInsertsWhenEmpty() const { return m_editInsertsWhenEmpty; }
    void setEditInsertsWhenEmpty(bool on) { m_editInsertsWhenEmpty = on; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // True once a field was written since edit or insert began.
    bool isModified() const { return m_modified; }

    // Case-insensitive; field() throws DbError for an unknown name.
    Field* field(const QString& name) const;
    Field* findField(const QString& name) const;
    QList<Field*> fields() const;
    int fieldCount() const { return int(m_fields.size()); }
    // Changes each time the field list is rebuilt (at open), so links can cache fields.
    int fieldsGeneration() const { return m_fieldsGeneration; }

    // A row's typed value without moving (grids).
    QVariant rowValue(int row, int fieldIndex) const;
    QString rowText(int row, int fieldIndex) const;

    // Field access for Field itself.
    const QVariant& bufferValue(int index) const { return m_buffer.at(index); }
    void writeBuffer(Field* field, const QVariant& typed);

    void addDataSource(DataSource* source);
    void removeDataSource(DataSource* source);

Q_SIGNALS:
    void stateChanged(DataSet::State state);
    void recordChanged();  // a whole record is shown: open, scroll, post, cancel, close
    void fieldChanged(Field* field);
    void afterOpen();
    void afterClose();
    void afterScroll();
    void afterInsert();
    void afterPost();
    void afterDelete();

protected:
    struct ColumnInfo {
        QString name;
        Field::Type type = Field::Type::Text;
        int width = 0;
    };
    struct Row {
        QVariant rowId;  // how the row is found again; invalid for read-only rows
        QVector<QVariant> values;  // typed
    };

    // The column list (called at open, before fetchRows).
    virtual QList<ColumnInfo> describeColumns() = 0;
    // All rows, typed through the fields; stored values go through Field::fromStorage.
    virtual std::vector<Row> fetchRows() = 0;
    // Writes: return the row id of an inserted row; throw DbError on failure.
    virtual QVariant insertRow(const QVector<QVariant>& values);
    virtual void updateRow(const QVariant& rowId, const QList<int>& changed, const QVector<QVariant>& values);
    virtual void deleteRow(const QVariant& rowId);
    // The row as stored now, or an empty row when it is gone.
    virtual Row readRow(const QVariant& rowId);

    // Reads the rows again and shows the same row where it still exists, or the first.
    void reloadRows(bool keepPosition);
    const std::vector<std::unique_ptr<Field>>& fieldList() const { return m_fields; }
    QVector<QVariant> storageValues(const QVector<QVariant>& typed) const;
    QVector<QVariant> typedValues(const QVector<QVariant>& stored) const;

private:
    void setState(State state);
    void loadBuffer();
    void notifyRecord();
    void notifyPosted(const QList<Field*>& changed);
    void notifyField(Field* field);
    void notifyState();
    void updateRecordFromControls();
    void checkActive() const;

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldByUpperName;
    int m_fieldsGeneration = 0;
    std::vector<Row> m_rows;
    QVector<QVariant> m_buffer;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    bool m_modified = false;
    bool m_editInsertsWhenEmpty = false;
    bool m_readOnly = false;
    int m_postDepth = 0;
    QList<DataSource*> m_sources;
};

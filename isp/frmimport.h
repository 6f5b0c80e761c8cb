#pragma once

#include <QDialog>
#include <QSqlRecord>

#include <optional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Import from MNLoc: lists the pending and locked assessments and tells
// whether the user chose one.
class TImportMnloc : public QDialog {
    Q_OBJECT
public:
    explicit TImportMnloc(QWidget* popupParent = nullptr);

    bool result = false;  // the user confirmed a choice

    // The assessment of the grid's current row; nothing when the grid is empty.
    std::optional<QSqlRecord> currentRecord() const;
    int rowCount() const;

    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openQuery();
    void FormShow();
    void Button1Click();
    void Button2Click();

    QStandardItemModel* m_model = nullptr;
    QList<QSqlRecord> m_records;
};

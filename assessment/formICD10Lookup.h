#pragma once

#include "assessment/lookups/Icd10Search.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class Connection;
class Icd10ListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Settings;

// The ICD-10 lookup: lists the codes of the reference database with their
// descriptions, filters them as the user types, and returns the current
// row's code and description on OK. Its opener creates it for one lookup,
// sets its caption and frees it afterwards.
class TfrmICD10Lookup : public QDialog {
    Q_OBJECT
public:
    // Opens its own read-only connection to "mRefDB"; throws DbError when
    // that database cannot be opened.
    explicit TfrmICD10Lookup(const Settings& settings, QWidget* parent = nullptr);
    ~TfrmICD10Lookup() override;

    // Set by OK; empty in a new dialog.
    QString resultICD10Key;
    QString resultICD10Desc;

    // The results after a modal run: set on OK, nothing on Cancel or the close box.
    std::optional<Icd10Choice> choice() const;

    QLabel* RzLabel2 = nullptr;
    QComboBox* cmbSearchBy = nullptr;
    QLabel* RzLabel1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableView* grICD10 = nullptr;
    QPushButton* okBitBtn = nullptr;
    QPushButton* cancelBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fitNarrowColumns();
    void txtSearchChange();
    void okBitBtnClick();
    void showFirstRow();

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Icd10Search> m_search;
    Icd10ListModel* m_rows = nullptr;
    bool m_shown = false;
};

// The ICD-10 lookup while it is open.
inline QPointer<TfrmICD10Lookup> frmICD10Lookup;

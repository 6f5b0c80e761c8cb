#pragma once

#include <QDialog>
#include <QPointer>

class QStandardItemModel;
class QTableView;

// The Transaction Log viewer: the audit trail, newest first, read-only.
class TTransLog : public QDialog {
    Q_OBJECT
public:
    explicit TTransLog(QWidget* owner = nullptr);

    QTableView* DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QStandardItemModel* m_model = nullptr;
    bool m_loaded = false;
};

inline QPointer<TTransLog> TransLog;

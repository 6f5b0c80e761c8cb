#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class AgencyConnection;
class ServicePlan;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// ISP Forms: the service plans not sent yet, filtered by status; creates
// plans (empty or from an assessment's identity), opens, sends and deletes
// them. Creating the list connects its link to the agency's server and fails
// (throws DbError) when the server cannot be reached.
class Tispviewer : public QDialog {
    Q_OBJECT
public:
    explicit Tispviewer(QWidget* popupParent = nullptr);
    ~Tispviewer() override;

    // Key of the grid's current row; 0 when the grid shows no row.
    qint64 currentAutoId() const;
    int rowCount() const;  // rows shown under the filter

    // The user's actions, as the window's controls run them.
    void RadioGroup1Click();
    void Button1Click();      // New ISP
    void DBGrid1DblClick();
    void Button4Click();      // Import from MNLOC
    void Button2Click();      // Send
    void Button3Click();      // Delete

    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioPending = nullptr;
    QRadioButton* RadioLocked = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fitColumns();
    void refresh();
    void openPlan(qint64 autoid);
    void addAndOpen(const ServicePlan& plan);

    std::unique_ptr<AgencyConnection> m_server;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
};

inline QPointer<Tispviewer> ispviewer;

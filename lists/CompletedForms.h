#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class AgencyConnection;
class AssessmentListGrid;
class MNLOCSoapClient;
class QLabel;
class QPushButton;

// Locked Forms: the validated assessments. Opens one read-only, unlocks one
// back to Pending, or sends one to the agency. Creating the window connects to
// the agency's server; when it cannot be reached the constructor throws and no
// window opens.
class Tfrmcompletedforms : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcompletedforms(QWidget* owner = nullptr);
    ~Tfrmcompletedforms() override;

    QString client;           // the client number of the last send

    // Key of the grid's current row, 0 when the grid is empty.
    qint64 currentFormId() const;
    int rowCount() const;

    QLabel* Label1 = nullptr;
    AssessmentListGrid* DBGrid1 = nullptr;
    QPushButton* btnUnlock = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnExit = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void requery();
    void btnOpenClick();
    void btnUnlockClick();
    void btnSendClick();

    std::unique_ptr<AgencyConnection> DATASNAPCONNECTION;
    std::shared_ptr<MNLOCSoapClient> HTTPRIO1;
    bool m_shown = false;
    bool m_sending = false;
};

inline QPointer<Tfrmcompletedforms> frmcompletedforms;

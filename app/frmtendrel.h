#pragma once

#include <QMainWindow>
#include <QPointer>

class ClickableImage;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class Session;

// The main window: greets the user, counts pending and locked assessments,
// and opens every other window.
class TTendrel : public QMainWindow {
    Q_OBJECT
public:
    explicit TTendrel(Session& session, QWidget* parent = nullptr);
    ~TTendrel() override;

    // Where the assessment window was opened from, and who works.
    QString user;
    bool locked = false;

    bool IsConnected() const;
    void KillSplashScreen();
    // The counts of pending and locked assessments, with the list buttons' states.
    void FormActivate();
    // True once the start-up sequence has run (it runs at the first show only).
    bool startupDone() const { return m_startupDone; }
    // Another Tendrel works in the local database: this start said so, shows
    // nothing and ends the program.
    bool startRefused() const { return m_startRefused; }

    // The first show opens the local database before the window appears.
    void setVisible(bool visible) override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button1 = nullptr;    // Add New MNLOC
    QPushButton* Button2 = nullptr;    // Locked MNLOCs
    QPushButton* Button3 = nullptr;    // Exit
    QPushButton* Button4 = nullptr;    // Pending MNLOCs
    QPushButton* BtnFrm2060 = nullptr; // ISP Forms
    ClickableImage* Image1 = nullptr;  // test the connection again
    ClickableImage* Image2 = nullptr;  // About
    ClickableImage* Image3 = nullptr;  // Transaction Log
    ClickableImage* Image4 = nullptr;  // Program Options
    QLabel* StatusPanel = nullptr;
    QAction* estServerConnection1 = nullptr;  // Ctrl+Alt+S
    QAction* Transaction_Log = nullptr;       // Ctrl+Alt+T

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void FormCreate();
    void openLocalDatabase();
    void FormShow();
    void showConnectionState();
    void Image1Click();
    void Image2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void BtnFrm2060Click();
    void Transaction_LogClick();
    void estServerConnection1Click();
    void activated();

    Session& m_session;
    bool m_startupQueued = false;
    bool m_startupDone = false;
    bool m_counting = false;
    bool m_countFailed = false;
    // The start failed and said why once; counts stay quiet until they succeed.
    bool m_startupFailed = false;
    bool m_localOpeningDone = false;
    bool m_startRefused = false;
    // The start found the file sound; false when it said why not, or a
    // damaged file was left as it is.
    bool m_localOpen = false;
};

// The main window while it exists.
inline QPointer<TTendrel> Tendrel;

#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFormLOC30;

// The validation dialog: runs the required-item checks over the assessment
// window when it shows, and either lists the missing items (OK goes to the
// selected one's page) or reports that all are found and offers the lock.
// Its answer is the window's `stat`: true locks.
class TVAL : public QDialog {
    Q_OBJECT
public:
    explicit TVAL(TFormLOC30& window);
    ~TVAL() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* VALID = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* cancel = nullptr;

    // Selects the whole line the caret stands in.
    static void SelectMemoLine(QPlainTextEdit* Memo);

public Q_SLOTS:
    void reject() override;  // Escape does nothing

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void OKClick();
    void cancelClick();
    void VALIDClick();
    void VALIDDblClick();
    void showMissing(const QStringList& lines);
    void showAllFound();
    void fitToVisibleControls();

    TFormLOC30& m_window;
    bool m_shown = false;
};

// The validation dialog while it is open.
inline QPointer<TVAL> VAL;

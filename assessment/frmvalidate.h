#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFormLOC30;

// What one validation ends in: the lock, only after the checks found
// everything and the nurse did not cancel; the assessment stays pending otherwise.
enum class ValidationOutcome { KeepPending, Lock };

// The validation dialog: runs the required-item checks over the assessment
// window, and either lists the missing items (OK goes to the selected one's
// page) or reports that all are found and offers the lock.
class TVAL : public QDialog {
    Q_OBJECT
public:
    explicit TVAL(TFormLOC30& window);
    ~TVAL() override;

    // Runs the checks, shows their result modally and returns the outcome.
    // A check that fails throws before the dialog shows: no lock is offered.
    ValidationOutcome run();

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
    bool m_allFound = false;
    bool m_cancelled = false;
};

// The validation dialog while it is open.
inline QPointer<TVAL> VAL;

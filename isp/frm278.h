#pragma once

#include "isp/IspValidation.h"
#include "isp/Money.h"
#include "isp/ServicePlan.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AgencyConnection;
class CurrencyEdit;
class FocusTracker;
struct FocusExit;
class IspFormPicture;
class PlanDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QToolButton;
class SaveIndicator;
class X12Text;

// The ISP form: one service plan shown on the picture of the state's H1700
// form, with its entry controls over the form's boxes. The opener sets
// autoid and shows it modally; it frees itself when closed. Creating it
// connects its link to the agency's server and fails (throws DbError) when
// the server cannot be reached.
//
// Setting a control from the row runs its rules as the user's change would
// (exclusive boxes, row selection, the ventilator and date rules, the total).
class Tfrm2781 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 30;
    static constexpr int kClientWidth = 986;
    static constexpr int kClientHeight = 811;
    template <typename T>
    using RowTable = std::array<T*, kRows + 1>;  // by row number 1..30; nullptr where a row has no such control

    explicit Tfrm2781(QWidget* popupParent = nullptr);
    ~Tfrm2781() override;

    QString autoid;  // key of the plan to show

    // Loading and saving the row.
    void linkData();
    // 0: "Pending", 1: "Locked". Refuses (false, with a message) while a box
    // shows a value its column would not keep.
    bool savetodb(int X);
    void lockfrm();
    bool isLocked() const { return m_locked; }
    // Something typed since the last load or save, in a pending plan.
    bool hasUnsavedChanges() const;
    // Why the box's text would not be kept as shown (naming the box); empty when it would.
    QString refusalOf(const QWidget* box) const;
    // The first box whose text would not be kept, and why: the box in the
    // focus, then the others in the form's order; a box still showing a
    // stored value it cannot take, and the MCO name the 278 cannot carry,
    // only when `storedToo` (the request and the lock name them, a save
    // keeps them).
    std::pair<QWidget*, QString> firstRefusal(bool storedToo) const;
    // The box shows, untouched, a stored value it cannot show or take as it
    // is: a save leaves the column as the table holds it.
    bool keepsStored(const QWidget* box) const;
    // Writes the plan as shown as an X12 278 request file (no control starts
    // it); returns the file's path. Throws SettingsError or X12FileError.
    QString make278();

    // Validation and lock: true when the plan is complete and the user chose
    // to lock it; the date checks may correct the plan period on the way.
    bool Validate();
    void btnValidateClick();
    void btncreateClick();  // Send
    void RzBitBtn2Click();  // Print

    // The handlers of the form's rules.
    void btnSaveClick();
    void btnCancelClick();
    void dt5Change(PlanDateEdit* picker);
    void dt5Exit();
    void chk15aClick(int row);
    void edt17aExit(int row);
    void edt19aExit();
    void edt19aChange();
    void edttotalChange();
    void setCost();
    void svTimerTimer();

    // Header controls.
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt3a = nullptr;
    QLineEdit* edt3b = nullptr;
    QLineEdit* edt3c = nullptr;
    QComboBox* cmb4 = nullptr;
    QLineEdit* edt4 = nullptr;
    PlanDateEdit* dt5 = nullptr;
    PlanDateEdit* dt6a = nullptr;
    PlanDateEdit* dt6b = nullptr;
    PlanDateEdit* dt7 = nullptr;
    QLineEdit* edt8 = nullptr;
    QLineEdit* edt9 = nullptr;
    QComboBox* cmb13 = nullptr;
    QLineEdit* edt13 = nullptr;
    QCheckBox* chk10_1 = nullptr;
    QCheckBox* chk10_2 = nullptr;
    QCheckBox* chk10_3 = nullptr;
    QCheckBox* chk10_4 = nullptr;
    QCheckBox* c1 = nullptr;
    QCheckBox* c2 = nullptr;
    std::array<QCheckBox*, 3> chk11 {};
    std::array<QCheckBox*, 5> chk12 {};
    QCheckBox* chkVent_a = nullptr;
    QCheckBox* chkVent_b = nullptr;
    QLineEdit* edtSC = nullptr;
    QLineEdit* edtmconm = nullptr;
    CurrencyEdit* edtACL = nullptr;
    CurrencyEdit* edttotal = nullptr;

    // Service rows.
    RowTable<QCheckBox> chk15 {};   // selection
    RowTable<QCheckBox> chk14 {};   // CDS
    RowTable<QLineEdit> edt16 {};   // vendor
    RowTable<QLineEdit> edt17 {};   // units
    RowTable<CurrencyEdit> edt18 {};  // rate
    RowTable<CurrencyEdit> edt19 {};  // annual cost

    // Toolbar.
    QToolButton* btnSave = nullptr;
    QToolButton* btnCancel = nullptr;
    QPushButton* btncreate = nullptr;  // Send
    QPushButton* btnValidate = nullptr;
    QLineEdit* Status = nullptr;
    QPushButton* RzBitBtn2 = nullptr;  // Print
    QPushButton* RzBitBtn3 = nullptr;  // Exit
    SaveIndicator* PaintBox1 = nullptr;
    QLabel* WarnLab = nullptr;

    QLabel* Panel1 = nullptr;  // covers the window while it prints

    QTabWidget* pages = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    IspFormPicture* image1 = nullptr;
    QTimer* svTimer = nullptr;
    int OP = 0;  // the save indicator's opacity, 0..255

    // Closing a plan with unsaved changes asks whether to save them first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void buildPage();
    void initArrays();
    void bindRules();
    void FormShow();
    ServicePlan planFromControls(const QString& status) const;
    IspValidation::Form validationForm() const;
    // Locked: read-only, Send on; Save, Cancel and Validate off.
    void showLocked();
    // Shows a column in its box as it reads (showRead), or as the table holds
    // it when it does not read; a value the box would show otherwise than it
    // reads comes with its text as stored (readAsStored). Notes a value the
    // box cannot show or take.
    void showColumn(QLineEdit* box, const ServicePlan& row, const QString& column, const std::function<void()>& showRead,
                    const std::optional<QString>& readAsStored = std::nullopt);
    // The rule of a text box whose text goes into the 278 request; nullptr for the others.
    const X12Text* textRuleOf(const QWidget* box) const;
    // Where the nurse changes what the box shows: the box, or the list it is chosen from.
    QWidget* entryOf(QWidget* box) const;
    // Leaving a box that shows what would not be kept: a message, and back
    // into it. Left by a click on Validate, the click tells it: it judges
    // every box, and one fault is told once.
    bool refuseOnExit(QWidget* box, const FocusExit& exit);
    // Before a save or a validation: dates to their form, then every box as above.
    bool checkBoxes(bool storedToo);
    QStringList shownValues() const;
    void keepSingleBorder();
    Money totalOfRows(bool skipMissing) const;
    void exclusive(QCheckBox* box, const QList<QCheckBox*>& group);
    qint64 key() const;

    std::unique_ptr<AgencyConnection> m_server;
    FocusTracker* m_focus = nullptr;
    std::optional<ServicePlan> m_row;  // the row as of the last load or save
    bool m_locked = false;
    bool m_shown = false;
    QStringList m_savedValues;  // what the controls showed after the last load or save
    struct StoredShown {
        QString column;
        QString shown;  // the box's text as the load left it
    };
    QHash<const QWidget*, StoredShown> m_storedShown;  // boxes that showed a value they cannot show or take
};

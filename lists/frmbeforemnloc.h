#pragma once

#include "lists/NewAssessmentEntry.h"
#include "platform/controls/TextEntry.h"

#include <QDialog>
#include <QPointer>

class FocusTracker;
class QComboBox;
class QLineEdit;
class QPushButton;
class WatchedEdit;

// Add New MNLOC: takes the type of assessment and the client's identity,
// checks the numbers as they are typed and left, then creates the assessment
// and opens it.
class Tformbeforemnloc : public QDialog {
    Q_OBJECT
public:
    explicit Tformbeforemnloc(QWidget* owner = nullptr);

    bool pass = false;       // Add MNLOC was enabled once; relaxes the number checks
    bool character = false;  // a letter or sign was typed into the Medicaid field

    // The new row's key once Add MNLOC has stored it, 0 before.
    qint64 createdFormId() const { return m_formId; }

    QComboBox* cmbA0310A = nullptr;
    QLineEdit* DBEdit5 = nullptr;  // first name
    QLineEdit* DBEdit7 = nullptr;  // middle initial
    QLineEdit* DBEdit6 = nullptr;  // last name
    QLineEdit* DBEdit8 = nullptr;  // suffix
    WatchedEdit* JvDBMaskEdit1 = nullptr;  // social security number
    QLineEdit* JvDBMaskEdit2 = nullptr;    // Medicare number
    WatchedEdit* JvDBMaskEdit3 = nullptr;  // Medicaid number
    QPushButton* Button1 = nullptr;  // Cancel
    QPushButton* Button2 = nullptr;  // Add MNLOC

    static inline const QString& kZerosInMedicaid = NewAssessmentEntry::kZerosInMedicaid;

private:
    void buildWindow();
    void CheckRequiredWithSSN();
    void CheckRequiredWithMedicaid();
    void checkRequired(const QString& number);
    NewAssessmentEntry entry() const;
    void entryChanged();
    void JvDBMaskEdit1Exit();
    // Whether a key typed into the Medicaid field is left to its key-up rule.
    bool medicaidKeyTyped(const TextEntry::Offer& offer);
    void JvDBMaskEdit3KeyUp();
    void JvDBMaskEdit3Exit();
    void Button1Click();
    void Button2Click();
    void createAndOpen();

    // The letter or sign last typed into the Medicaid field, and whether the field held text then.
    struct MedicaidKey {
        QString text;
        bool heldText = false;
    } m_medicaidKey;
    qint64 m_formId = 0;
    FocusTracker* m_focus = nullptr;
};

inline QPointer<Tformbeforemnloc> formbeforemnloc;

#pragma once

#include "assessment/lookups/MedicationCascade.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

class Connection;
class QLabel;
class QPushButton;
class Settings;

// A drop-down list of one medication step that reports when its list closes.
class MedicationLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit MedicationLookupBox(QWidget* parent = nullptr);

    // The step's texts, with a second column beside them in the open list when given.
    void setRows(const QStringList& texts, const QStringList& secondColumn = {});
    // Shows the entry with this text, or no entry for "".
    void showChoice(const QString& text);
    void hidePopup() override;

Q_SIGNALS:
    void closedUp();
};

// The medication lookup: narrows the choice from the medication name to the
// detailed routed dosage form over the reference tables, and hands back the
// text of the step whose Select button was pressed.
class TfrmMeds : public QDialog {
    Q_OBJECT
public:
    using Step = MedicationCascade::Step;
    static constexpr auto kAssessmentSender = "frmmnloc30";

    // Opens its own read-only connection to "mRefDB"; throws DbError when
    // that database cannot be opened.
    explicit TfrmMeds(const Settings& settings, QWidget* parent = nullptr);
    ~TfrmMeds() override;

    // Who opened the dialog; only the assessment window's picks are taken.
    QString FormSender;

    // The picked text after a modal run, or nothing after Exit or the close box.
    std::optional<QString> pick() const;
    // The text shown by the lookup of that Select button; "" for any other sender.
    QString getmedtext(const QObject* sender) const;

    MedicationLookupBox* lookup(Step step) const { return m_lookups[int(step)]; }
    QPushButton* selectButton(Step step) const { return m_buttons[int(step)]; }

    MedicationLookupBox* luMedName = nullptr;
    MedicationLookupBox* luRoutedMed = nullptr;
    MedicationLookupBox* luRoutedDF = nullptr;
    MedicationLookupBox* luMedID = nullptr;
    QPushButton* btnMedName = nullptr;
    QPushButton* btnRoutedMed = nullptr;
    QPushButton* btnRoutedDF = nullptr;
    QPushButton* btnMedID = nullptr;
    QPushButton* BtnExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void lookupChosen(Step step, int row);
    void lookupCloseUp(Step step);
    void btnSelectClick(const QObject* sender);
    // Lists the rows and shows the choices of the steps from this one down.
    void showSteps(int first);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<MedicationCascade> m_cascade;
    std::array<MedicationLookupBox*, MedicationCascade::kSteps> m_lookups {};
    std::array<QPushButton*, MedicationCascade::kSteps> m_buttons {};
    QString m_picked;
    bool m_shown = false;
};

// The medication lookup while it is open.
inline QPointer<TfrmMeds> frmMeds;

#pragma once

#include <QDialog>
#include <QPointer>

class AssessmentListGrid;
class QLabel;
class QPushButton;

// Pending Forms: the assessments not locked yet; opens one or deletes one.
class TIncompletedForms : public QDialog {
    Q_OBJECT
public:
    explicit TIncompletedForms(QWidget* owner = nullptr);


    // Key of the grid's current row, 0 when the grid is empty.
    qint64 currentFormId() const;
    int rowCount() const;

    QLabel* Label1 = nullptr;
    AssessmentListGrid* DBGrid1 = nullptr;
    QPushButton* Button3 = nullptr;  // Delete
    QPushButton* Button1 = nullptr;  // Open
    QPushButton* Button2 = nullptr;  // Exit

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void requery();
    void Button1Click();
    void Button3Click();

    bool m_shown = false;
};

inline QPointer<TIncompletedForms> IncompletedForms;

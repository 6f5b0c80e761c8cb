#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Program Options: the nurse's registration data (last name, licence number
// and licence state) that every new assessment is filled with.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner = nullptr);

    static const QStringList& stateCodes();

    QLineEdit* Edit1 = nullptr;   // last name
    QLineEdit* Edit2 = nullptr;   // licence number
    QComboBox* cmbState = nullptr;
    QPushButton* Button1 = nullptr;  // Save
    QPushButton* Button2 = nullptr;  // Cancel
    QPushButton* Button3 = nullptr;  // Clear

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
};

// The newest Program Options window, empty once it is closed.
inline QPointer<TForm2> Form2;

#pragma once

// The print dialog where no printer is installed: it says where the "PDF
// file" printer puts the print (a new file in a folder, or one given file)
// and offers the page range of the document.

#include "print/PrinterBackend.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct PrintDialogRequest;

class PdfPrintDialog : public QDialog {
    Q_OBJECT
public:
    PdfPrintDialog(const PrinterBackend::FileDestination& destination, PrintDialogRequest& request, QWidget* parent = nullptr);

    // What the dialog says the print becomes: a sentence, and the path on the next line.
    static QString destinationText(const PrinterBackend::FileDestination& destination);

    QLabel* message = nullptr;
    QLabel* place = nullptr;
    QRadioButton* allPages = nullptr;  // null for a document of one page
    QRadioButton* somePages = nullptr;
    QSpinBox* fromPage = nullptr;
    QSpinBox* toPage = nullptr;
    QPushButton* printButton = nullptr;

    void accept() override;

private:
    PrintDialogRequest& m_request;
};

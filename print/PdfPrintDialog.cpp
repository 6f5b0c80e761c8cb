#include "print/PdfPrintDialog.h"

#include "print/PrintUi.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

PdfPrintDialog::PdfPrintDialog(const QString& destination, PrintDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
{
    setObjectName(QStringLiteral("PdfPrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(this);
    message = new QLabel(destinationText(destination), this);
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    layout->addWidget(message);

    if (request.maxPage > request.minPage) {
        auto* range = new QGroupBox(QStringLiteral("Print range"), this);
        auto* grid = new QGridLayout(range);
        allPages = new QRadioButton(QStringLiteral("&All pages"), range);
        allPages->setChecked(true);
        somePages = new QRadioButton(QStringLiteral("Pages &from"), range);
        fromPage = new QSpinBox(range);
        toPage = new QSpinBox(range);
        for (QSpinBox* box : {fromPage, toPage})
            box->setRange(request.minPage, request.maxPage);
        fromPage->setValue(request.fromPage);
        toPage->setValue(request.toPage);
        grid->addWidget(allPages, 0, 0, 1, 4);
        grid->addWidget(somePages, 1, 0);
        grid->addWidget(fromPage, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("to"), range), 1, 2);
        grid->addWidget(toPage, 1, 3);
        // Choosing a page chooses the range.
        for (QSpinBox* box : {fromPage, toPage})
            connect(box, &QSpinBox::valueChanged, somePages, [this] { somePages->setChecked(true); });
        layout->addWidget(range);
    }

    auto* buttons = new QDialogButtonBox(this);
    printButton = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString PdfPrintDialog::destinationText(const QString& destination)
{
    const QString shown = QDir::toNativeSeparators(destination);
    if (QFileInfo(destination).isDir())
        return QStringLiteral("No printer is installed. The form will be saved as a PDF file in the folder %1.").arg(shown);
    return QStringLiteral("No printer is installed. The form will be saved as the PDF file %1.").arg(shown);
}

void PdfPrintDialog::accept()
{
    m_request.allPages = !somePages || !somePages->isChecked();
    if (!m_request.allPages) {
        m_request.fromPage = std::min(fromPage->value(), toPage->value());
        m_request.toPage = std::max(fromPage->value(), toPage->value());
    }
    QDialog::accept();
}

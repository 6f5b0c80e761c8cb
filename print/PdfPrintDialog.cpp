/*
 * Shows where the PDF file will go, offers a page range when the document has more than one page,
 * and hands the choice back through the caller's request. The request is held by reference: the
 * constructor reads it and only accept() writes it, so cancelling leaves it unchanged, and it must
 * outlive the dialog. The range controls stay null for a single page, which accept() has to allow
 * for.
 */
#include "print/PdfPrintDialog.h"

#include "print/PrintUi.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

PdfPrintDialog::PdfPrintDialog(const PrinterBackend::FileDestination& destination, PrintDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
{
    setObjectName(QStringLiteral("PdfPrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(this);
    const QString text = destinationText(destination);
    // The text is split at its first line break: the sentence goes here and all the rest into the
    // second label, so a path that itself contains a line break stays complete.
    message = new QLabel(text.section(QLatin1Char('\n'), 0, 0), this);
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setMinimumWidth(360);
    layout->addWidget(message);
    // The path on a line of its own, never broken at a separator.
    place = new QLabel(text.section(QLatin1Char('\n'), 1), this);
    place->setObjectName(QStringLiteral("place"));
    // Keeps a folder name that looks like markup from being rendered as rich text.
    place->setTextFormat(Qt::PlainText);
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(place);

    if (request.maxPage > request.minPage) {
        auto* range = new QGroupBox(QStringLiteral("Print range"), this);
        auto* rows = new QVBoxLayout(range);
        allPages = new QRadioButton(QStringLiteral("&All pages"), range);
        allPages->setChecked(true);
        // Both radio buttons have the group box as parent, which makes them exclude each other
        // although they sit in different layouts.
        somePages = new QRadioButton(QStringLiteral("Pages &from"), range);
        fromPage = new QSpinBox(range);
        toPage = new QSpinBox(range);
        // The range has to be set before the values: a spin box starts with 0 to 99 and would cut
        // page 150 down to 99.
        for (QSpinBox* box : {fromPage, toPage})
            box->setRange(request.minPage, request.maxPage);
        // Filled in before valueChanged is connected below; otherwise setting a start value could
        // switch the choice from all pages to the range.
        fromPage->setValue(request.fromPage);
        toPage->setValue(request.toPage);
        auto* pages = new QHBoxLayout;
        pages->addWidget(somePages);
        pages->addWidget(fromPage);
        pages->addWidget(new QLabel(QStringLiteral("to"), range));
        pages->addWidget(toPage);
        pages->addStretch(1);
        rows->addWidget(allPages);
        rows->addLayout(pages);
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
    // accept() is virtual, so this connection runs the override below, which stores the choice.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The folder wins when both folder and file are set. The constructor relies on the line break
// between sentence and path.
QString PdfPrintDialog::destinationText(const PrinterBackend::FileDestination& destination)
{
    if (!destination.folder.isEmpty())
        return QStringLiteral("No printer is installed. The form will be saved as a PDF file in this folder:\n%1")
            .arg(QDir::toNativeSeparators(destination.folder));
    return QStringLiteral("No printer is installed. The form will be saved as this PDF file:\n%1")
        .arg(QDir::toNativeSeparators(destination.file));
}

// Without range controls the answer is all pages, and the request's from and to keep their values.
// Otherwise the two ends are put in order, so "from 7 to 3" is stored as 3 to 7. The request is
// filled before the base class closes the dialog, so it is ready when the caller continues.
void PdfPrintDialog::accept()
{
    m_request.allPages = !somePages || !somePages->isChecked();
    if (!m_request.allPages) {
        m_request.fromPage = std::min(fromPage->value(), toPage->value());
        m_request.toPage = std::max(fromPage->value(), toPage->value());
    }
    QDialog::accept();
}

#include "assessment/print/FormPrintJob.h"

#include "print/PdfFiles.h"
#include "print/PrintDrv.h"
#include "print/PrinterBackend.h"
#include "platform/ui/Dialogs.h"

FormPrintJob::FormPrintJob()
    : m_po(std::make_unique<TMWPrintObject>())
    , m_sink(*m_po)
{
    m_po->setShowProgress(false);
}

FormPrintJob::~FormPrintJob() = default;

bool FormPrintJob::begin(const QString& title)
{
    m_po->setTitle(title);
    if (!m_po->Start())
        return false;
    m_po->SetMargins(0, 0, 0, 0);
    m_po->SetTopOfPage();
    m_po->SetMeasure(mtPixels);
    // Page numbers are set up but not printed: the form's own footers number the pages.
    m_po->SetPageNumberInfo(1025, QStringLiteral("Page:%d"), 1, true, m_po->GetFont());
    m_po->setPrintPageNumbers(false);
    m_po->setTransparent(false);
    return true;
}

void FormPrintJob::finish(bool preview)
{
    m_po->setTransparent(true);
    m_po->setPreview(preview);
    m_po->BeforePrint = [this](TMWPrintObject&) { m_printStarted = true; };
    // Printed to a file, also from the preview: the user learns where it is.
    m_po->AfterPrint = [](TMWPrintObject& po) {
        const QString file = po.printerBackend().writtenFile();
        if (!file.isEmpty())
            Dialogs::message(PdfFiles::savedMessage(file));
    };
    m_po->Quit();
    m_po->BeforePrint = nullptr;
    m_po->AfterPrint = nullptr;
    if (!preview && !m_printStarted)
        Dialogs::message(notPrintedMessage());
}

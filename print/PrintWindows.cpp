#include "print/PrintWindows.h"

#include "print/Canvas.h"
#include "print/PdfPrintDialog.h"
#include "print/PrintDr1Form.h"
#include "print/PrintDr2.h"
#include "print/QtPrinterBackend.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The engine's handle on a progress window. The window may be let go while
// its own Cancel is being served, so it is freed from the event loop.
class PrintBarView final : public ProgressView {
public:
    explicit PrintBarView(QWidget* parent)
        : m_form(new TPrintBarForm(parent))
    {
        m_form->onCancel = [this] {
            if (onCancel)
                onCancel();
        };
    }
    ~PrintBarView() override
    {
        if (m_form) {
            m_form->onCancel = nullptr;
            m_form->hide();
            m_form->deleteLater();
        }
    }

    TPrintBarForm* form() const { return m_form; }

    void setColors(Color panel, Color text) override { m_form->setColors(toQColor(panel), toQColor(text)); }
    void setCancelVisible(bool visible) override { m_form->CancelBtn->setVisible(visible); }
    void setCaption(const QString& text) override { m_form->SetDisplayText(text); }
    void setCancelCaption(const QString& text) override { m_form->CancelBtn->setText(text); }
    void setMaximum(int maximum) override { m_form->PrintBar->setMaximum(std::max(1, maximum)); }
    int maximum() const override { return m_form->PrintBar->maximum(); }
    void setPosition(int position) override { m_form->UpdateBar(position); }
    int position() const override { return m_form->PrintBar->value(); }
    void show() override
    {
        if (!m_form->isVisible())
            centreWindow(m_form);
        m_form->show();
        m_form->raise();
    }
    void hide() override { m_form->hide(); }
    bool isShown() const override { return m_form->isVisible(); }

private:
    QPointer<TPrintBarForm> m_form;
};

}  // namespace

std::unique_ptr<ProgressView> QtPrintUi::createProgressView()
{
    // Over the preview when it is open, so its modality leaves Cancel usable.
    return std::make_unique<PrintBarView>(QApplication::activeModalWidget());
}

std::unique_ptr<PreviewView> QtPrintUi::createPreviewView(TMWPrintObject& printObject, PreviewModel& model)
{
    return std::make_unique<TPreviewForm>(printObject, model);
}

bool QtPrintUi::execPrintDialog(PrinterBackend& backend, PrintDialogRequest& request)
{
    // No printer installed: Qt's dialog would show an empty printer; this one says where the file goes.
    if (const PrinterBackend::FileDestination file = backend.fileDestination(); !file.isEmpty()) {
        PdfPrintDialog dialog(file, request, QApplication::activeModalWidget());
        return dialog.exec() == QDialog::Accepted;
    }
    QPrinter* printer = backend.qprinter();
    if (!printer)
        return true;  // a printer Qt cannot show a dialog for: the whole range
    QPrintDialog dialog(printer, QApplication::activeModalWidget());
    // Printing to a file is the "PDF file" printer's job, not a choice of the dialog.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setFromTo(request.fromPage, request.toPage);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.allPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
    if (!request.allPages) {
        request.fromPage = dialog.fromPage();
        request.toPage = dialog.toPage();
    }
    return true;
}

void PrintWindows::install()
{
    static QtPrintUi windows;
    PrintEnvironment::setUi(&windows);
    static QtPrinterBackend printers;
    PrintEnvironment::setBackend(&printers);
}

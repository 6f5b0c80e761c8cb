#pragma once

// The print engine's windows for the running program: the progress window,
// the preview window and the page-range print dialog behind the engine's
// PrintUi seam, and the system's printers. The program installs them once at
// start-up; until then the engine shows no window and prints without a dialog.

#include "print/PrintUi.h"

class QtPrintUi final : public PrintUi {
public:
    std::unique_ptr<ProgressView> createProgressView() override;
    std::unique_ptr<PreviewView> createPreviewView(TMWPrintObject& printObject, PreviewModel& model) override;
    // QPrintDialog with a page range: minimum 1, from 1, to and maximum = the
    // page count. Several ranges ("1-2,5") print from the first page to the last.
    // Where the printer writes PDF files, a dialog that says where, with the range.
    bool execPrintDialog(PrinterBackend& backend, PrintDialogRequest& request) override;
};

namespace PrintWindows {
// Installs the windows and the system's printers for the whole program
// (PrintEnvironment::setUi and setBackend).
void install();
}  // namespace PrintWindows

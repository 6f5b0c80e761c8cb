#pragma once

// The printer as the print engine sees it: the
// list of printers, the selected printer's device settings (the platform's
// paper code and orientation code), its printable width, its surface, and the
// job (begin, new page, end, abort, page number).
//
// QtPrinterBackend (print/QtPrinterBackend.h, library print_windows) drives
// the system's printers; tests use a fake.

#include "print/Surface.h"

#include <QString>
#include <QStringList>


class QPainter;
class QPrinter;

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;

    // The installed printers; empty means "There are no printers installed.".
    virtual QStringList printers() const = 0;
    bool hasPrinter() const { return !printers().isEmpty(); }
    virtual QString currentPrinter() const = 0;
    virtual bool selectPrinter(const QString& name) = 0;
    virtual void selectDefaultPrinter() = 0;

    // Device settings: the platform's paper code and orientation (1 portrait,
    // 2 landscape). A code read back is the one written unless the printer's
    // paper was changed since (by the print dialog).
    virtual int paperCode() const = 0;
    virtual int orientationCode() const = 0;
    virtual void setDeviceSettings(int paperCode, int orientationCode) = 0;

    // The printable width and height in device pixels (the platform's
    // Printer.PageWidth and PageHeight).
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // The printer's surface; it draws only while a job is open.
    virtual Surface& surface() = 0;

    virtual void setTitle(const QString& title) = 0;
    virtual bool beginDoc() = 0;
    virtual void newPage() = 0;
    // Ends the job; false when it did not come out whole (failure() says why).
    virtual bool endDoc() = 0;
    virtual void abortDoc() = 0;
    virtual bool printing() const = 0;
    // The job's current page number (1 after beginDoc); 0 outside a job.
    virtual int pageNumber() const = 0;

    // The Qt printer behind the back-end, for a print dialog; nullptr for a fake.
    virtual QPrinter* qprinter() { return nullptr; }
    // The painter of the open job, for drawing the canvas does not offer (a
    // recorded picture); nullptr outside a job and for a fake.
    virtual QPainter* jobPainter() { return nullptr; }
    // The file the last job was written to, when it ended well and this
    // printer writes files; empty otherwise.
    virtual QString writtenFile() const { return {}; }
    // Where this printer puts a print when it writes files; empty for a printer on paper.
    struct FileDestination {
        QString folder;  // each print gets a new file here
        QString file;    // else every print goes to this one file
        bool isEmpty() const { return folder.isEmpty() && file.isEmpty(); }
    };
    virtual FileDestination fileDestination() const { return {}; }
    // Why the last job could not begin or end whole, in a sentence for the
    // user; empty when it did, or when the printer does not say.
    virtual QString failure() const { return {}; }
};

// The printer back-end and the user-interface seams of the whole program (the
// platform's single printer object). Tests replace them.
class PrintUi;
namespace PrintEnvironment {
// The back-end in use; throws std::logic_error when none is installed.
PrinterBackend& backend();
// Replaces the back-end; returns the previous one. The caller keeps ownership.
// The program installs the system's printers with PrintWindows::install.
PrinterBackend* setBackend(PrinterBackend* backend);
// The windows and dialogs (preview, progress, print dialog);
// nullptr until the user-interface layer installs them.
PrintUi* ui();
PrintUi* setUi(PrintUi* ui);
}  // namespace PrintEnvironment

#pragma once

// The printer as the print engine sees it: the
// list of printers, the selected printer's device settings (the platform's
// paper code and orientation code), its printable width, its surface, and the
// job (begin, new page, end, abort, page number).
//
// QtPrinterBackend drives real printers through Qt. When the platform lists no
// printer (most Linux machines without a print queue, CI), it offers one
// printer, "PDF file", which writes a PDF at 600 dpi, so preview and printing
// to a file always work. Tests use a fake.

#include "print/Surface.h"

#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <memory>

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
    virtual void endDoc() = 0;
    virtual void abortDoc() = 0;
    virtual bool printing() const = 0;
    // The job's current page number (1 after beginDoc); 0 outside a job.
    virtual int pageNumber() const = 0;

    // The Qt printer behind the back-end, for a print dialog; nullptr for a fake.
    virtual QPrinter* qprinter() { return nullptr; }
};

class QtPrinterBackend final : public PrinterBackend {
public:
    static QString pdfPrinterName();

    // Real printers when the platform lists any, else the "PDF file" printer.
    QtPrinterBackend();
    // Always the "PDF file" printer, writing to the file (tests, "save as PDF").
    explicit QtPrinterBackend(const QString& pdfFile);
    ~QtPrinterBackend() override;

    // The file the "PDF file" printer writes; by default "Tendrel.pdf" in the
    // user's documents folder.
    void setPdfFile(const QString& path);
    QString pdfFile() const;
    // The unprintable border of the "PDF file" printer, in inches (default none).
    void setPdfGutters(const QMarginsF& inches);
    bool isPdf() const;

    QStringList printers() const override;
    QString currentPrinter() const override;
    bool selectPrinter(const QString& name) override;
    void selectDefaultPrinter() override;
    int paperCode() const override;
    int orientationCode() const override;
    void setDeviceSettings(int paperCode, int orientationCode) override;
    int pageWidth() const override;
    int pageHeight() const override;
    Surface& surface() override;
    void setTitle(const QString& title) override;
    bool beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() const override;
    int pageNumber() const override;
    QPrinter* qprinter() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The printer back-end and the user-interface seams of the whole program (the
// platform's single printer object). Tests replace them.
class PrintUi;
namespace PrintEnvironment {
// The back-end in use; a QtPrinterBackend is created on first use.
PrinterBackend& backend();
// Replaces the back-end (nullptr: back to the Qt one); returns the previous one
// (nullptr when it was the built-in one). The caller keeps ownership.
PrinterBackend* setBackend(PrinterBackend* backend);
// The windows and dialogs (preview, progress, print dialog);
// nullptr until the user-interface layer installs them.
PrintUi* ui();
PrintUi* setUi(PrintUi* ui);
}  // namespace PrintEnvironment

#pragma once

// The system's printers through Qt. When the platform lists no printer (most
// Linux machines without a print queue, CI), it offers one printer,
// "PDF file", which writes a PDF at 600 dpi, so preview and printing to a file
// always work.

#include "print/PrinterBackend.h"

#include <QMarginsF>

#include <memory>

class QtPrinterBackend final : public PrinterBackend {
public:
    static QString pdfPrinterName();

    // Real printers when the platform lists any, else the "PDF file" printer.
    QtPrinterBackend();
    // Always the "PDF file" printer, writing every job to the one file (tests).
    explicit QtPrinterBackend(const QString& pdfFile);
    ~QtPrinterBackend() override;

    // One file that the "PDF file" printer writes every job to (tests).
    void setPdfFile(const QString& path);
    QString pdfFile() const;
    // The folder in which the "PDF file" printer writes every job to a new
    // file named for the job's title and time; by default the user's
    // documents folder. Empty after setPdfFile.
    void setPdfFolder(const QString& folder);
    QString pdfFolder() const;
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
    bool endDoc() override;
    void abortDoc() override;
    bool printing() const override;
    int pageNumber() const override;
    QPrinter* qprinter() override;
    QPainter* jobPainter() override;
    QString writtenFile() const override;
    FileDestination fileDestination() const override;
    QString failure() const override;

private:
    // The folder a PDF job is written to.
    QString pdfTarget() const;
    bool beginPdfFile();
    void dropJobFile();

    struct Impl;
    std::unique_ptr<Impl> d;
};

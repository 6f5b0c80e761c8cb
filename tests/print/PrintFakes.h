#pragma once

// Test doubles of the print engine's seams: a canvas with fixed metrics that
// logs every device call, a surface around it, a fake printer back-end and
// fake windows.

#include "print/Canvas.h"
#include "print/PrintDr1.h"
#include "print/PrintUi.h"
#include "print/PrinterBackend.h"
#include "print/Surface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>


// "commLine", "commText", ...
QString commandName(CommandSet code);
// The command names of a page, in order.
QStringList commandNames(const TMWPageList* page);

// One device call with the state it was made in.
struct DeviceCall {
    QString op;
    QList<int> args;
    QString text;
    PenState pen;
    BrushState brush;
    FontSpec font;
    QString str() const;  // e.g. "lineTo(10,20) pen=1"
};

// Fixed metrics: every character (code point) is charWidth pixels wide and a
// line is lineFactor × the font size high. Optionally throws on one operation.
class LoggingCanvas final : public Canvas {
public:
    int charWidth = 10;
    int lineFactor = 2;
    QString failOn;  // an op name ("ellipse", "textOut", ...) that throws PrintError
    QList<DeviceCall> calls;

    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void fillRect(const DeviceRect& rect) override;
    void frameRect(const DeviceRect& rect) override;
    void floodFill(int x, int y, Color color, FillStyle style) override;
    void polyline(const QList<QPoint>& points) override;
    void polygon(const QList<QPoint>& points) override;
    void stretchDraw(const DeviceRect& rect, const Picture& picture) override;
    void drawBitmap(const DeviceRect& rect, const QImage& image) override;

    // The calls of one kind, or all, as text.
    QStringList log(const QString& op = QString()) const;
    QList<DeviceCall> of(const QString& op) const;

private:
    void add(const QString& op, QList<int> args, const QString& text = QString());
};

// A device of any resolution and page: by default the 96-ppi Letter page.
class LoggingSurface final : public Surface {
public:
    explicit LoggingSurface(int dpi = 96, QSize physical = QSize(816, 1056), QPoint offset = {}, QSize printable = {});
    // The fake printer's page: 600 dpi Letter with quarter-inch gutters.
    static std::unique_ptr<LoggingSurface> printer600();

    LoggingCanvas& log() { return m_canvas; }
    Canvas& canvas() override { return m_canvas; }
    int logicalDpiX() const override { return m_dpi; }
    int logicalDpiY() const override { return m_dpi; }
    QPoint printableOffset() const override { return m_offset; }
    QSize physicalSize() const override { return m_physical; }
    QSize printableSize() const override { return m_printable.isValid() ? m_printable : m_physical; }

private:
    int m_dpi;
    QSize m_physical;
    QPoint m_offset;
    QSize m_printable;
    LoggingCanvas m_canvas;
};

// A printer back-end that lists the given printers, keeps the device settings
// and logs the job. Its surface is a LoggingSurface at 600 dpi with
// quarter-inch gutters unless another is given.
class FakePrinterBackend final : public PrinterBackend {
public:
    explicit FakePrinterBackend(QStringList printerNames = {QStringLiteral("Fake printer")});

    QStringList names;
    int code = 1;
    int orientation = 1;
    QList<QPair<int, int>> settingsWritten;  // (paper code, orientation) in order
    QStringList job;                         // "begin <title>", "newPage", "end", "abort"
    Surface* surfaceOverride = nullptr;
    int pageWidthPixels = 4800;
    int pageHeightPixels = 6300;
    bool failBegin = false;

    LoggingSurface& loggingSurface() { return *m_surface; }
    int pagesInJob() const;

    QStringList printers() const override { return names; }
    QString currentPrinter() const override { return names.value(0); }
    bool selectPrinter(const QString& name) override { return names.contains(name); }
    void selectDefaultPrinter() override {}
    int paperCode() const override { return code; }
    int orientationCode() const override { return orientation; }
    void setDeviceSettings(int paperCode, int orientationCode) override;
    int pageWidth() const override { return pageWidthPixels; }
    int pageHeight() const override { return pageHeightPixels; }
    Surface& surface() override { return surfaceOverride ? *surfaceOverride : *m_surface; }
    void setTitle(const QString& title) override { m_title = title; }
    bool beginDoc() override;
    void newPage() override;
    bool endDoc() override;
    void abortDoc() override;
    bool printing() const override { return m_printing; }
    int pageNumber() const override { return m_page; }

private:
    std::unique_ptr<LoggingSurface> m_surface;
    QString m_title;
    bool m_printing = false;
    int m_page = 0;
};

// What a fake progress window saw; kept by FakePrintUi after the window is gone.
struct ProgressRecord {
    QStringList captions;
    QList<int> positions;
    int max = 100;
    int pos = 0;
    bool shown = false;
    bool cancelVisible = false;
    QString cancelCaption;
    Color panel = 0;
    Color textColor = 0;
    bool destroyed = false;
};

class FakeProgressView final : public ProgressView {
public:
    explicit FakeProgressView(ProgressRecord& record)
        : r(record)
    {
    }
    ~FakeProgressView() override { r.destroyed = true; }
    ProgressRecord& r;
    // Called after every position change (e.g. to press Cancel).
    std::function<void(FakeProgressView&)> onPosition;

    void setColors(Color p, Color t) override { r.panel = p; r.textColor = t; }
    void setCancelVisible(bool visible) override { r.cancelVisible = visible; }
    void setCaption(const QString& text) override { r.captions << text; }
    void setCancelCaption(const QString& text) override { r.cancelCaption = text; }
    void setMaximum(int maximum) override { r.max = maximum; }
    int maximum() const override { return r.max; }
    void setPosition(int position) override;
    int position() const override { return r.pos; }
    void show() override { r.shown = true; }
    void hide() override { r.shown = false; }
    bool isShown() const override { return r.shown; }
};

struct PreviewRecord {
    int shownCount = 0;
    bool closed = false;
    bool printDisabled = false;
    Percentages zoom = P6_Full;
    bool destroyed = false;
};

class FakePreviewView final : public PreviewView {
public:
    explicit FakePreviewView(PreviewRecord& record)
        : r(record)
    {
    }
    ~FakePreviewView() override { r.destroyed = true; }
    PreviewRecord& r;
    std::function<void()> whileShown;
    void showModal(Percentages startZoom) override;
    void close() override { r.closed = true; }
    void disablePrintButton() override { r.printDisabled = true; }
};

// Windows that answer from a script.
class FakePrintUi final : public PrintUi {
public:
    // The print dialog: accept with all pages unless a range or a cancel is set.
    bool dialogAccepts = true;
    std::optional<QPair<int, int>> dialogRange;
    int dialogCount = 0;
    PrintDialogRequest lastRequest;
    std::function<void(PrinterBackend&)> dialogChangesPrinter;

    std::function<void(TMWPrintObject&, PreviewModel&)> whilePreviewShown;
    std::function<void(FakeProgressView&)> onProgressPosition;

    std::deque<ProgressRecord> progress;  // one per progress window, in order
    std::deque<PreviewRecord> previews;

    std::unique_ptr<ProgressView> createProgressView() override;
    std::unique_ptr<PreviewView> createPreviewView(TMWPrintObject& printObject, PreviewModel& model) override;
    bool execPrintDialog(PrinterBackend& backend, PrintDialogRequest& request) override;
};

// Installs a back-end and windows for the whole program for the scope.
class PrintEnvironmentScope {
public:
    PrintEnvironmentScope(PrinterBackend* backend, PrintUi* ui)
        : m_backend(PrintEnvironment::setBackend(backend))
        , m_ui(PrintEnvironment::setUi(ui))
    {
    }
    ~PrintEnvironmentScope()
    {
        PrintEnvironment::setBackend(m_backend);
        PrintEnvironment::setUi(m_ui);
    }

private:
    PrinterBackend* m_backend;
    PrintUi* m_ui;
};

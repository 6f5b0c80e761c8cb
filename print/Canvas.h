#pragma once

// The drawing canvas of the print engine: pen, brush, font and pen position
// with the platform's meaning, and the drawing operations the engine uses, in
// integer device pixels with the platform's conventions (text drawn from the
// top of its cell, rectangles excluding their right and bottom edges).
//
// Canvas holds the state; PainterCanvas draws through QPainter on any
// QPaintDevice (an image for the preview, a printer or a PDF file). Errors of
// a drawing operation are thrown as PrintError and caught per command by the
// replay.

#include "print/PrintTypes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>

#include <stdexcept>

class QImage;
class QPaintDevice;
class QPainter;

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PenState {
    Color color = Colors::Black;
    int width = 1;  // device pixels; 0 = the thinnest line
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    bool operator==(const PenState&) const = default;
};

struct BrushState {
    Color color = Colors::White;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const BrushState&) const = default;
};

// A rectangle by its edges; right and bottom are excluded, as the platform's are.
struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DeviceRect&) const = default;
};

// 0x00BBGGRR (or a system colour) to a Qt colour.
QColor toQColor(Color color);

class Canvas {
public:
    virtual ~Canvas() = default;

    PenState pen;
    BrushState brush;
    FontSpec font;
    QPoint penPos;
    // Resolution at which font sizes in points become pixels. Usually the
    // surface's; the zoomed preview has its own.
    int fontPixelsPerInch = 96;

    // Metrics of the current font, in device pixels.
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;

    // Text at (x, y), the top left corner of its cell; the cell is filled with
    // the brush colour unless the brush is clear. The pen moves to the text's end.
    virtual void textOut(int x, int y, const QString& text) = 0;
    virtual void moveTo(int x, int y) { penPos = QPoint(x, y); }
    virtual void lineTo(int x, int y) = 0;
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    // Counter-clockwise from the ray to (x3, y3) to the ray to (x4, y4).
    virtual void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void fillRect(const DeviceRect& rect) = 0;
    // A one-pixel frame in the brush colour.
    virtual void frameRect(const DeviceRect& rect) = 0;
    virtual void floodFill(int x, int y, Color color, FillStyle style) = 0;
    virtual void polyline(const QList<QPoint>& points) = 0;
    virtual void polygon(const QList<QPoint>& points) = 0;
    // The picture stretched into the rectangle (icons; any picture in image printing).
    virtual void stretchDraw(const DeviceRect& rect, const Picture& picture) = 0;
    // A bitmap copied to the device as a 24-bit image stretched to the rectangle
    // (PrintBitmap): transparent pixels become white.
    virtual void drawBitmap(const DeviceRect& rect, const QImage& image) = 0;

    // The Qt font for the current font description at fontPixelsPerInch.
    QFont qfont() const;
};

// A canvas that draws with QPainter.
//
// On an image, each operation opens its own painter, so the image can be read
// between operations. On a printer the owner opens one painter for the job and
// hands it over with setPainter; without it nothing is drawn (a painter must
// never be opened on a printer outside a job, since that would start one).
class PainterCanvas : public Canvas {
public:
    // raster: the image behind the device when it is one (FloodFill and pen
    // modes need it); nullptr for vector devices.
    PainterCanvas(QPaintDevice* device, QImage* raster);

    void setDevice(QPaintDevice* device, QImage* raster);
    void setPainter(QPainter* painter) { m_painter = painter; }
    QPaintDevice* device() const { return m_device; }

    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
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

private:
    class Scope;
    void preparePen(QPainter& p) const;
    void prepareBrush(QPainter& p) const;
    bool prepareMode(QPainter& p) const;
    void arcOrPie(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    QPaintDevice* m_device = nullptr;
    QImage* m_raster = nullptr;
    QPainter* m_painter = nullptr;
};

#pragma once

// A drawing surface of the print engine: a canvas with the device facts that
// the page geometry reads (CalculateMeasurements): the logical
// resolution, the offset of the printable area, the physical page size and the
// printable size, all in device pixels.
//
// PreviewImageSurface is the preview's page image (96 ppi, its own font
// resolution for the zoom); ImageSurface is a caller's image for image
// printing; the printer back-end has its own surface over a QPrinter.

#include "print/Canvas.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

class Surface {
public:
    virtual ~Surface() = default;

    virtual Canvas& canvas() = 0;
    virtual int logicalDpiX() const = 0;
    virtual int logicalDpiY() const = 0;
    // The printer escapes: offset of the printable area, and the
    // physical page size; and the printable size (the device's own width and height).
    virtual QPoint printableOffset() const { return {}; }
    virtual QSize physicalSize() const = 0;
    virtual QSize printableSize() const { return physicalSize(); }
};

// The preview's page image: 96 pixels per inch whatever the screen says; text
// sizes use fontPixelsPerInch, which the zoom lowers.
class PreviewImageSurface final : public Surface {
public:
    PreviewImageSurface();

    Canvas& canvas() override { return m_canvas; }
    int logicalDpiX() const override;
    int logicalDpiY() const override;
    QSize physicalSize() const override { return m_image.size(); }

    // A new blank (white) image of the size; pen, brush and font stay.
    void resize(const QSize& size);
    // Fills the image white.
    void clear();
    void setFontPixelsPerInch(int ppi) { m_canvas.fontPixelsPerInch = ppi; }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    PainterCanvas m_canvas;
};

// A caller's image, drawn on directly (image printing).
class ImageSurface final : public Surface {
public:
    // The image must outlive the surface. Its resolution is its own dots per
    // metre (96 ppi for a new QImage).
    explicit ImageSurface(QImage& image);

    Canvas& canvas() override { return m_canvas; }
    int logicalDpiX() const override { return m_image.logicalDpiX(); }
    int logicalDpiY() const override { return m_image.logicalDpiY(); }
    QSize physicalSize() const override { return m_image.size(); }
    QImage& image() { return m_image; }

private:
    QImage& m_image;
    PainterCanvas m_canvas;
};

// Any other paint device (a pixmap, a picture, an SVG generator ...): one
// painter stays open on it from construction until end() or destruction, so
// devices that restart on every QPainter::begin keep what was drawn. Its
// resolution is the device's logical one. Not for printers: their surface
// comes from the printer back-end, which opens the job.
class DeviceSurface final : public Surface {
public:
    explicit DeviceSurface(QPaintDevice& device);
    ~DeviceSurface() override;

    Canvas& canvas() override { return m_canvas; }
    int logicalDpiX() const override;
    int logicalDpiY() const override;
    QSize physicalSize() const override;
    // Closes the painter; drawing afterwards does nothing.
    void end();

private:
    QPaintDevice& m_device;
    std::unique_ptr<QPainter> m_painter;
    PainterCanvas m_canvas;
};

// No surface: the state of pen, brush and font is kept and nothing is drawn.
// The print object draws here before Start and after Quit (the platform's
// canvas would be missing or freed then).
class DetachedSurface final : public Surface {
public:
    DetachedSurface();
    Canvas& canvas() override { return *m_canvas; }
    int logicalDpiX() const override { return 96; }
    int logicalDpiY() const override { return 96; }
    QSize physicalSize() const override { return {}; }

private:
    std::unique_ptr<Canvas> m_canvas;
};

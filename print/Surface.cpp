#include "print/Surface.h"

#include "print/PrintUnits.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Draws nothing, measures nothing.
class NullCanvas final : public Canvas {
public:
    int textWidth(const QString&) override { return 0; }
    int textHeight(const QString&) override { return 0; }
    // The pen position still moves, so code that reads it back finds the last point given.
    void textOut(int x, int y, const QString&) override { penPos = QPoint(x, y); }
    void lineTo(int x, int y) override { penPos = QPoint(x, y); }
    void ellipse(int, int, int, int) override {}
    void arc(int, int, int, int, int, int, int, int) override {}
    void pie(int, int, int, int, int, int, int, int) override {}
    void fillRect(const DeviceRect&) override {}
    void frameRect(const DeviceRect&) override {}
    void floodFill(int, int, Color, FillStyle) override {}
    void polyline(const QList<QPoint>&) override {}
    void polygon(const QList<QPoint>&) override {}
    void stretchDraw(const DeviceRect&, const Picture&) override {}
    void drawBitmap(const DeviceRect&, const QImage&) override {}
};

}  // namespace

PreviewImageSurface::PreviewImageSurface()
    : m_canvas(nullptr, nullptr)
{
    m_canvas.fontPixelsPerInch = PrintUnits::ScreenPixelsPerInch;
}

int PreviewImageSurface::logicalDpiX() const
{
    return PrintUnits::ScreenPixelsPerInch;
}

int PreviewImageSurface::logicalDpiY() const
{
    return PrintUnits::ScreenPixelsPerInch;
}

void PreviewImageSurface::resize(const QSize& size)
{
    // Negative sides become 0 and large ones stop at 20000, so -5 by 900 becomes 0 by 900, which
    // is empty and gives a null image.
    const QSize s(std::clamp(size.width(), 0, 20000), std::clamp(size.height(), 0, 20000));
    if (s.isEmpty()) {
        m_image = QImage();
    } else {
        m_image = QImage(s, QImage::Format_RGB32);
        // 96 ppi = 3780 dots per metre, so Qt's own metrics agree with ours.
        m_image.setDotsPerMeterX(3780);
        m_image.setDotsPerMeterY(3780);
        m_image.fill(Qt::white);
    }
    // QPainter cannot begin on a null image, so the canvas gets no device then.
    m_canvas.setDevice(m_image.isNull() ? nullptr : &m_image, &m_image);
}

void PreviewImageSurface::clear()
{
    if (!m_image.isNull())
        m_image.fill(Qt::white);
}

ImageSurface::ImageSurface(QImage& image)
    : m_image(image)
    , m_canvas(&image, &image)
{
    // Falls back to the screen's value, because a resolution of zero would leave fonts without a
    // size.
    m_canvas.fontPixelsPerInch = image.logicalDpiY() > 0 ? image.logicalDpiY() : PrintUnits::ScreenPixelsPerInch;
}

DeviceSurface::DeviceSurface(QPaintDevice& device)
    : m_device(device)
    , m_painter(std::make_unique<QPainter>())
    , m_canvas(&device, nullptr)
{
    m_canvas.fontPixelsPerInch = device.logicalDpiY() > 0 ? device.logicalDpiY() : PrintUnits::ScreenPixelsPerInch;
    // If the device cannot be painted on, the canvas receives no painter.
    if (m_painter->begin(&device))
        m_canvas.setPainter(m_painter.get());
}

DeviceSurface::~DeviceSurface()
{
    end();
}

void DeviceSurface::end()
{
    // The canvas releases the painter before it is closed. A second call is harmless, which
    // matters because the destructor calls this again after an explicit end().
    m_canvas.setPainter(nullptr);
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

int DeviceSurface::logicalDpiX() const
{
    return m_device.logicalDpiX();
}

int DeviceSurface::logicalDpiY() const
{
    return m_device.logicalDpiY();
}

QSize DeviceSurface::physicalSize() const
{
    return QSize(m_device.width(), m_device.height());
}

DetachedSurface::DetachedSurface()
    : m_canvas(std::make_unique<NullCanvas>())
{
}

// Draws pages of the assessment layout the way the paper form would look:
// labels, shapes and the rectangles of the controls, each at its place.
#include "assessment/layout/LayoutLoader.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <stdexcept>

namespace {

// MS Sans Serif is drawn with Liberation Sans; any other family goes to Qt as named, and Qt picks
// a substitute when it is not installed.
QFont fontOf(const LayoutFont& f)
{
    QFont font(f.family == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans") : f.family);
    // Pixels, not points, so the text keeps its proportion to the geometry whatever resolution the
    // image reports.
    font.setPixelSize(f.pixelSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// Positions add up through every container, panels inside the page included, up to the page's own panel.
QPoint origin(const PageLayout& page, const LayoutElement& e)
{
    // An element at (10, 5) in a group box at (100, 40) on the page's panel lands at (110, 45).
    // The panel's own position is left out because the image starts at the panel's corner.
    QPoint at = e.geometry.topLeft();
    for (const LayoutElement* p = page.find(e.parent); p && p != page.panel(); p = page.find(p->parent))
        at += p->geometry.topLeft();
    return at;
}

void draw(QPainter& painter, const PageLayout& page, const LayoutElement& e)
{
    // These containers paint nothing themselves; their place still counts, since origin() adds it
    // to everything inside them.
    if (e.kind == QLatin1String("tabsheet") || e.kind == QLatin1String("scrollbox") || e.kind == QLatin1String("panel"))
        return;
    const QRect r(origin(page, e), e.geometry.size());
    painter.setFont(fontOf(e.font));
    painter.setPen(QColor(e.font.color));
    painter.setBrush(Qt::NoBrush);
    if (e.kind == QLatin1String("label")) {
        // Only labels honour the visible flag here. The rectangle is widened by 400 pixels because
        // drawText() clips at its edge, and a caption may run wider than its box.
        if (e.visible)
            painter.drawText(r.adjusted(0, 0, 400, 0), Qt::AlignLeft | Qt::AlignTop, e.caption);
    } else if (e.kind == QLatin1String("shape")) {
        const QString brush = e.raw.value(QLatin1String("brush")).toString();
        painter.setPen(Qt::black);
        // A brush wins over the outline. Without one, a shape 200 wide and 1 high becomes a line
        // from its top left to its top right, and a shape 1 wide a vertical line.
        if (!brush.isEmpty())
            painter.fillRect(r, QColor(brush));
        else if (r.height() <= 1 || r.width() <= 1)
            painter.drawLine(r.topLeft(), r.width() <= 1 ? r.bottomLeft() : r.topRight());
        else
            painter.drawRect(r);
    } else if (e.kind == QLatin1String("groupbox")) {
        painter.setPen(QPen(QColor(0, 120, 255, 90), 1, Qt::DashLine));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 1 is
        // taken off to stay inside the element.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (e.kind == QLatin1String("dbcheckbox") || e.kind == QLatin1String("checkbox")) {
        painter.setPen(Qt::black);
        painter.drawRect(QRect(r.left(), r.top() + 2, 12, 12));
        painter.drawText(r.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, e.caption);
    } else if (e.kind == QLatin1String("dbtext")) {
        painter.setPen(QColor(160, 0, 160));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("{%1}").arg(e.field));
    } else if (e.isInput()) {
        painter.fillRect(r, e.color.isEmpty() ? QColor(Qt::white) : QColor(e.color));
        painter.setPen(e.enabled ? Qt::black : Qt::gray);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // The small font stays set on the painter afterwards; the next draw() call sets its own
        // before it writes anything.
        QFont small = painter.font();
        small.setPixelSize(9);
        painter.setFont(small);
        painter.setPen(QColor(0, 0, 180));
        painter.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         e.field.isEmpty() ? e.name : e.field);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used, even when drawing into an image.
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        QTextStream(stderr) << "usage: layoutpreview <layout folder> <output folder> <page>...\n";
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    try {
        for (int i = 3; i < argc; ++i) {
            // The number is padded to two digits: 3 reads page03.json and writes page03.png.
            const int n = QString::fromLocal8Bit(argv[i]).toInt();
            QFile file(in.filePath(QStringLiteral("page%1.json").arg(n, 2, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + file.fileName().toStdString());
            PageLayout page = LayoutLoader::parse(file.readAll(), file.fileName());
            LayoutFont outside;
            outside.family = QStringLiteral("MS Sans Serif");
            // Has to come before the drawing loop, because draw() takes each element's font from
            // e.font.
            page.resolveFonts(outside);
            QImage image(page.panel()->geometry.size(), QImage::Format_RGB32);
            // A new QImage holds undefined pixels until it is filled.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // Elements are painted in the order of the list, so a later one covers an earlier one
            // where they overlap.
            for (const LayoutElement& e : page.elements())
                draw(painter, page, e);
            painter.end();
            image.save(out.filePath(QStringLiteral("page%1.png").arg(n, 2, 10, QLatin1Char('0'))));
        }
    } catch (const std::exception& error) {
        // The first page that fails ends the run with 1; images saved before it stay in the output
        // folder.
        QTextStream(stderr) << error.what() << "\n";
        return 1;
    }
    return 0;
}

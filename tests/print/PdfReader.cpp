/*
 * Runs poppler command-line tools on a PDF and turns what they print or write into values a test
 * can check. A shared launcher hands back a tool's output, or nothing when the run fails, so most
 * failures show up as empty lists, null images or -1 instead of errors. The glyph reader walks
 * cairo's SVG with a stack of inherited fills and transforms and places stored outlines on their
 * pages. The ink check joins three readings of one page: word boxes and glyph outlines, both in
 * points, and a rendered image in pixels. It scales the points by dpi / 72, so the image must have
 * been rendered at the dpi it is given.
 */
#include "PdfReader.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// Blocks until the program ends. A program that does not start, crashes, exits with a nonzero code
// or runs past 30 seconds gives an empty array, which callers cannot tell from a run that printed
// nothing. Standard error is not part of the result.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);  // never through a shell
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// An SVG path as pdftocairo writes glyph outlines: absolute moves, lines,
// curves and closes.
QPainterPath svgPath(QStringView d)
{
    // Separators need no token of their own: blanks and commas match nothing and are skipped, and
    // a sign starts a new number, so "1-2" gives 1 and -2.
    static const QRegularExpression token(QStringLiteral(R"([MLHVCQZ]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QStringList tokens;
    for (auto it = token.globalMatch(d); it.hasNext();)
        tokens << it.next().captured(0);
    QPainterPath path;
    QChar command;
    qsizetype i = 0;
    // Reads one operand and steps past it; a path cut short supplies 0 for what is missing instead
    // of reading past the list.
    const auto number = [&] { return i < tokens.size() ? tokens.at(i++).toDouble() : 0.0; };
    while (i < tokens.size()) {
        // Without a new letter the last command stays in force, so "L 1 2 3 4" draws two lines.
        if (tokens.at(i).front().isLetter())
            command = tokens.at(i++).front();
        const QPointF at = path.currentPosition();
        switch (command.unicode()) {
        // Pairs that follow a move without a letter are lines in SVG, hence the switch to L: "M 0
        // 0 5 0" moves to 0,0 and draws to 5,0. The x is read into a local first because C++ does
        // not fix the order in which arguments are evaluated, and two number() calls in one list
        // could swap x and y.
        case 'M': { const double x = number(); path.moveTo(x, number()); command = QLatin1Char('L'); break; }
        case 'L': { const double x = number(); path.lineTo(x, number()); break; }
        // H and V carry one coordinate; the other comes from the position held before this
        // command.
        case 'H': path.lineTo(number(), at.y()); break;
        case 'V': path.lineTo(at.x(), number()); break;
        case 'C': {
            const double x1 = number(), y1 = number(), x2 = number(), y2 = number(), x = number();
            path.cubicTo(x1, y1, x2, y2, x, number());
            break;
        }
        case 'Q': {
            const double x1 = number(), y1 = number(), x = number();
            path.quadTo(x1, y1, x, number());
            break;
        }
        case 'Z': path.closeSubpath(); break;
        // Reached when the path opens with a number, since command is still null then; the outline
        // comes back empty.
        default: return path;  // nothing else is written for a glyph
        }
    }
    return path;
}

// "rgb(25.1%,25.1%,25.1%)", "rgb(64,64,64)" or "#404040"; invalid for anything else ("none", a pattern).
QColor svgColour(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        return QColor(text);
    static const QRegularExpression rgb(QStringLiteral(R"(^rgb\(\s*([\d.]+)(%?)\s*,\s*([\d.]+)(%?)\s*,\s*([\d.]+)(%?)\s*\)$)"));
    const QRegularExpressionMatch m = rgb.match(text);
    if (!m.hasMatch())
        return {};
    // Group 2n-1 holds channel n's number and group 2n its percent sign, if there is one. With the
    // sign, 25.1 * 2.55 = 64.005 rounds to 64; without it 64 is taken as it is. The clamp keeps a
    // value such as 100.2% inside what QColor accepts.
    const auto channel = [&m](int n) {
        const double v = m.captured(2 * n - 1).toDouble();
        return std::clamp(int(std::lround(m.captured(2 * n).isEmpty() ? v : v * 2.55)), 0, 255);
    };
    return QColor(channel(1), channel(2), channel(3));
}

// The fill an element sets, from its fill attribute or its style; `inherited` when it sets none.
QColor fillOf(const QXmlStreamAttributes& attributes, const QColor& inherited)
{
    if (attributes.hasAttribute(QStringLiteral("fill")))
        return svgColour(attributes.value(QStringLiteral("fill")).toString());
    for (const QString& declaration : attributes.value(QStringLiteral("style")).toString().split(QLatin1Char(';'))) {
        const QString name = declaration.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("fill"))
            return svgColour(declaration.section(QLatin1Char(':'), 1));
    }
    return inherited;
}

// "matrix(a,b,c,d,e,f)" or "translate(x,y)"; the identity for anything else.
QTransform transformOf(const QXmlStreamAttributes& attributes)
{
    const QString text = attributes.value(QStringLiteral("transform")).toString();
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext();)
        values << it.next().captured(0).toDouble();
    // SVG's a to f are in the order QTransform takes them: the two rows of the linear part, then
    // the shift.
    if (text.startsWith(QLatin1String("matrix")) && values.size() == 6)
        return QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
    // SVG lets the y of a translate be left out; value(1) then gives 0.
    if (text.startsWith(QLatin1String("translate")) && !values.isEmpty())
        return QTransform::fromTranslate(values[0], values.value(1));
    return {};
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: each sRGB channel is
// made linear before the weighted sum.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The WCAG contrast ratio, the same whichever colour comes first: 1 for equal luminance, 1.05 /
// 0.05 = 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor grey(int level) { return QColor(level, level, level); }

}  // namespace

namespace PdfReader {

// Looks only at the paths compiled in; nothing is run, and a tool removed since the build still
// counts as available.
bool toolsAvailable()
{
    return !QStringLiteral(PDFTOTEXT_EXECUTABLE).isEmpty() && !QStringLiteral(PDFINFO_EXECUTABLE).isEmpty()
        && !QStringLiteral(PDFTOPPM_EXECUTABLE).isEmpty() && !QStringLiteral(PDFTOCAIRO_EXECUTABLE).isEmpty();
}

// Takes one pass over the SVG, so a shape must be defined before the element that uses it. Shapes
// are stored under their id, and each use is then mapped to page coordinates and given the fill in
// force there. If the tool fails, the reader gets no data and the list is empty.
QList<QList<Glyph>> glyphs(const QString& pdf)
{
    // One SVG for the whole file, a <page> for each page (none when it has one page).
    QXmlStreamReader svg(run(QStringLiteral(PDFTOCAIRO_EXECUTABLE), {QStringLiteral("-svg"), pdf, QStringLiteral("-")}));
    const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
    QHash<QString, QPainterPath> outlines;  // the glyphs' own shapes, by id
    QString defining;                        // the id of the glyph whose shape is being read
    struct Group {
        QColor fill;
        QTransform transform;
        bool definesGlyph = false;
    };
    // The first entry stands for the page itself and is never popped, so groups.last() is valid
    // throughout.
    QList<Group> groups {{QColor(Qt::black), QTransform()}};  // SVG fills black unless told otherwise
    QList<QList<Glyph>> pages;
    while (!svg.atEnd()) {
        const QXmlStreamReader::TokenType token = svg.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (svg.name() == QLatin1String("symbol"))
                defining.clear();
            if (svg.name() == QLatin1String("g") && groups.size() > 1) {
                // Only the group that opened a glyph's shape ends it; a plain group nested inside
                // leaves the definition open.
                if (groups.takeLast().definesGlyph)
                    defining.clear();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = svg.attributes();
        const QStringView name = svg.name();
        if (name == QLatin1String("page")) {
            // A page gets its list even if nothing is drawn on it, which keeps list index and page
            // number in step.
            pages.append(QList<Glyph>());
        } else if (name == QLatin1String("symbol")) {
            defining = attributes.value(QStringLiteral("id")).toString();
        } else if (name == QLatin1String("g")) {
            // Newer cairo writes a glyph's shape as a group of its own.
            const QString id = attributes.value(QStringLiteral("id")).toString();
            const bool definesGlyph = id.startsWith(QLatin1String("glyph"));
            if (definesGlyph)
                defining = id;
            // Qt applies the left factor first, so the group's own transform comes before that of
            // its parents. The fill falls back to the parent's, so the top of the stack holds the
            // full state for whatever is inside.
            groups.append({fillOf(attributes, groups.last().fill), transformOf(attributes) * groups.last().transform, definesGlyph});
        } else if (name == QLatin1String("path") && !defining.isEmpty()) {
            // A shape made of several paths is gathered into one outline. Paths outside a
            // definition are page drawing, not glyphs, and are passed over.
            outlines[defining].addPath(svgPath(attributes.value(QStringLiteral("d"))));
        } else if (name == QLatin1String("use")) {
            // Asking by namespace finds the attribute whatever prefix the file binds to it. The
            // value is "#" and the id; uses of things that are not glyph shapes are not among the
            // outlines and are skipped.
            const QString href = attributes.value(xlink, QStringLiteral("href")).toString();
            if (!href.startsWith(QLatin1Char('#')) || !outlines.contains(href.mid(1)))
                continue;
            // An SVG without page elements is a single page, whose list is made at its first
            // glyph.
            if (pages.isEmpty())
                pages.append(QList<Glyph>());
            // Applied left to right: the use's x and y, its own transform, then the groups round
            // it. With x = 10 inside a group that translates by 5, a point at 0 lands at 15.
            const QTransform place = QTransform::fromTranslate(attributes.value(QStringLiteral("x")).toDouble(),
                                                               attributes.value(QStringLiteral("y")).toDouble())
                * transformOf(attributes) * groups.last().transform;
            pages.last().append({place.map(outlines.value(href.mid(1))), fillOf(attributes, groups.last().fill)});
        }
    }
    return pages;
}

// Pages count from 1, and first and last are the same page so that one page is read. A failed run
// gives an empty list, just as a page without text does.
QList<Word> words(const QString& pdf, int page)
{
    const QString html = QString::fromUtf8(run(QStringLiteral(PDFTOTEXT_EXECUTABLE),
                                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        out << Word {text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble()};
    }
    return out;
}

// The crop is in pixels at the given dpi, not in points; the default QRect is invalid and means
// the whole page. The result is a null image when the tool wrote no file.
QImage render(const QString& pdf, int page, int dpi, const QRect& crop)
{
    // The directory is deleted when this object goes out of scope, so the image has to be loaded
    // before the function returns.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output is named prefix.png without a page number, which is the name
    // read back below.
    QStringList args {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                      QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile")};
    if (crop.isValid())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H") << QString::number(crop.height());
    args << pdf << prefix;
    run(QStringLiteral(PDFTOPPM_EXECUTABLE), args);
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Sharp enough that a hyphen of small print is dark.
constexpr int InkDpi = 120;

QList<QImage> renderAll(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral(PDFTOPPM_EXECUTABLE), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf, prefix});
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("page-*.pgm")}, QDir::Files);
    // page-01, page-02 ... page-33: the number has as many digits as the last.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        // Length goes first so that page-9 would still come before page-10; by text alone it would
        // come after.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QList<QImage> pages;
    for (const QString& file : files)
        pages << QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// Each word gets at most one line, from the first test it fails: it has glyphs, their fills
// contrast with the paper, and the rendered pixels show them. The fill test finds white text on
// white; the pixel test finds well-filled text that something covers.
QStringList wordsWithoutInk(const QList<Word>& words, const QList<Glyph>& glyphs, const QImage& page, int dpi)
{
    const QImage shades = page.convertToFormat(QImage::Format_Grayscale8);
    const double scale = dpi / 72.0;
    // Same index as glyphs, worked out once because every word searches the whole list.
    QList<QPointF> centres;
    for (const Glyph& g : glyphs)
        centres << g.outline.boundingRect().center();
    QStringList out;
    for (const Word& w : words) {
        const QString where = QStringLiteral("%1@%2,%3").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
        const QRectF box(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
        QList<const Glyph*> own;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // A glyph belongs to the word whose box, widened by a point, holds its centre, so an
            // outline that overhangs the box still counts. Empty outlines, such as a space's, have
            // nothing to see.
            if (!glyphs.at(i).outline.isEmpty() && box.adjusted(-1, -1, 1, 1).contains(centres.at(i)))
                own << &glyphs.at(i);
        }
        if (own.isEmpty()) {
            out << where + QStringLiteral(": no glyphs");
            continue;
        }
        // Where the word's glyphs fall on the page's pixels, with the pixel
        // round them that their smoothed edges reach.
        const QRect pixels = QRectF(box.topLeft() * scale, box.bottomRight() * scale).toAlignedRect().intersected(shades.rect());
        if (pixels.isEmpty())
            continue;
        QImage glyphArea(pixels.size(), QImage::Format_Grayscale8);
        // The mask starts at 0, and any pixel the glyphs touch becomes nonzero.
        glyphArea.fill(0);
        {
            QPainter painter(&glyphArea);
            // Points are scaled first and then shifted, so the box's corner lands on the mask's
            // 0,0. The pen is 2 pixels wide at any dpi (1.2 points at 120 dpi), one of them
            // outside the outline.
            painter.translate(-pixels.topLeft());
            painter.scale(scale, scale);
            painter.setPen(QPen(Qt::white, 2.0 / scale));
            painter.setBrush(Qt::white);
            for (const Glyph* g : std::as_const(own))
                painter.drawPath(g->outline);
        }
        // The paper: the shade most of the box has away from the glyphs.
        int counts[256] = {};
        int all[256] = {};
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar* line = shades.constScanLine(pixels.top() + y) + pixels.left();
            const uchar* mask = glyphArea.constScanLine(y);
            for (int x = 0; x < pixels.width(); ++x) {
                ++all[line[x]];
                if (!mask[x])
                    ++counts[line[x]];
            }
        }
        // If the glyphs cover the whole box there is no paper left to count, and the tally of
        // every pixel stands in. On a tie max_element takes the first, the darker shade.
        const int* tally = std::any_of(std::begin(counts), std::end(counts), [](int n) { return n > 0; }) ? counts : all;
        const int paper = int(std::max_element(tally, tally + 256) - tally);
        // What the glyphs are filled with, and what is seen where they are.
        double weakest = 21;
        QColor faintest;
        for (const Glyph* g : std::as_const(own)) {
            const double c = g->fill.isValid() ? contrast(g->fill, grey(paper)) : 1;
            if (c < weakest) {
                weakest = c;
                faintest = g->fill;
            }
        }
        // Both extremes start at the paper and are tracked apart, because text may be darker or
        // lighter than what it lies on. If a white box hides black text on white paper, both stay
        // 255 and the ratio is 1.
        int darkest = paper;
        int lightest = paper;
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar* line = shades.constScanLine(pixels.top() + y) + pixels.left();
            const uchar* mask = glyphArea.constScanLine(y);
            for (int x = 0; x < pixels.width(); ++x) {
                if (mask[x]) {
                    darkest = std::min<int>(darkest, line[x]);
                    lightest = std::max<int>(lightest, line[x]);
                }
            }
        }
        const double seen = std::max(contrast(grey(darkest), grey(paper)), contrast(grey(lightest), grey(paper)));
        // On white paper a fill of grey 118 gives about 4.54 and passes, while 119 gives about
        // 4.48 and is reported.
        if (weakest < 4.5)
            out << where + QStringLiteral(": filled %1 on %2 (%3:1)").arg(faintest.isValid() ? faintest.name() : QStringLiteral("with no colour"),
                                                                         grey(paper).name()).arg(weakest, 0, 'f', 1);
        else if (seen < 3)
            out << where + QStringLiteral(": not seen on %1 (%2:1)").arg(grey(paper).name()).arg(seen, 0, 'f', 1);
    }
    return out;
}

// The page counts from 1 while the glyph lists count from 0. If there is no list for the page,
// value() gives an empty one and each word is reported as having no glyphs.
QStringList wordsWithoutInk(const QString& pdf, int page)
{
    return wordsWithoutInk(words(pdf, page), glyphs(pdf).value(page - 1), render(pdf, page, InkDpi), InkDpi);
}

// Line breaks and the runs of blanks that -layout puts between columns become single spaces, so a
// phrase can be looked for across a line end.
QString pageText(const QString& pdf, int page)
{
    const QString text = QString::fromUtf8(run(QStringLiteral(PDFTOTEXT_EXECUTABLE),
                                               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    return text.simplified();
}

QString info(const QString& pdf)
{
    return QString::fromUtf8(run(QStringLiteral(PDFINFO_EXECUTABLE), {pdf}));
}

// Gives -1 when pdfinfo fails or prints no page count, which keeps a failure apart from a real
// number.
int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace PdfReader

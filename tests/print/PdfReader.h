#pragma once

// Reads a PDF back with the poppler tools: pages, text, the place of every
// word (pdftotext -bbox, in points from the page's top left corner), the
// outline and fill colour of every glyph (pdftocairo -svg) and pages
// rendered to images.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QString>

namespace PdfReader {

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// One glyph as the page draws it: its outline in points from the page's top
// left corner, and the colour it is filled with.
struct Glyph {
    QPainterPath outline;
    QColor fill;
};

// True when pdftotext, pdfinfo, pdftoppm and pdftocairo were found at configure time.
bool toolsAvailable();
// Where they are not, the tests that read PDF files fail rather than skip:
// scripts/deps installs them on any machine.
inline constexpr char kToolsMissing[] = "the poppler tools were not found when the build was configured: scripts/deps installs "
                                        "poppler-utils";
// What pdfinfo says of the file.
QString info(const QString& pdf);
int pageCount(const QString& pdf);
QList<Word> words(const QString& pdf, int page);
// The page's text laid out, blanks simplified.
QString pageText(const QString& pdf, int page);
QImage render(const QString& pdf, int page, int dpi, const QRect& crop = QRect());
// Every page, rendered in grey at one resolution by one run of the renderer.
QList<QImage> renderAll(const QString& pdf, int dpi);
// The glyphs of every page, in page order.
QList<QList<Glyph>> glyphs(const QString& pdf);
// The words of a page, rendered in grey at that resolution, that are not in
// ink: a glyph of the word is filled in a colour that reads below 4.5:1 on
// the paper around the word's glyphs (white over a dark line, for one), or
// what is drawn where its glyphs are does not stand out from that paper at
// 3:1 (a box drawn over it). Each as "text@x,y" in points, with the reason.
QStringList wordsWithoutInk(const QList<Word>& words, const QList<Glyph>& glyphs, const QImage& page, int dpi);
// The same for one page of the file.
QStringList wordsWithoutInk(const QString& pdf, int page);

}  // namespace PdfReader

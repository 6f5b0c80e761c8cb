#pragma once

// Reads a PDF back with the poppler tools: pages, text, the place of every
// word (pdftotext -bbox, in points from the page's top left corner) and
// pages rendered to images.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace PdfReader {

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// True when pdftotext, pdfinfo and pdftoppm were found at configure time.
bool toolsAvailable();
// What pdfinfo says of the file.
QString info(const QString& pdf);
int pageCount(const QString& pdf);
QList<Word> words(const QString& pdf, int page);
// The page's text laid out, blanks simplified.
QString pageText(const QString& pdf, int page);
QImage render(const QString& pdf, int page, int dpi, const QRect& crop = QRect());
// Every page, rendered in grey at one resolution by one run of the renderer.
QList<QImage> renderAll(const QString& pdf, int dpi);
// The words that leave no ink on their page, rendered at that resolution: no
// pixel of the word's box is dark (text drawn white on white, for one). Each
// as "text@x,y" in points.
QStringList wordsWithoutInk(const QList<Word>& words, const QImage& page, int dpi);
// The same for one page of the file.
QStringList wordsWithoutInk(const QString& pdf, int page);

}  // namespace PdfReader

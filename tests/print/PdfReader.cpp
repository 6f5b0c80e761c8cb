#include "PdfReader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);  // never through a shell
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

}  // namespace

namespace PdfReader {

bool toolsAvailable()
{
    return !QStringLiteral(PDFTOTEXT_EXECUTABLE).isEmpty() && !QStringLiteral(PDFINFO_EXECUTABLE).isEmpty()
        && !QStringLiteral(PDFTOPPM_EXECUTABLE).isEmpty();
}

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

QImage render(const QString& pdf, int page, int dpi, const QRect& crop)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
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
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QList<QImage> pages;
    for (const QString& file : files)
        pages << QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

QStringList wordsWithoutInk(const QList<Word>& words, const QImage& page, int dpi)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const double scale = dpi / 72.0;
    QStringList out;
    for (const Word& w : words) {
        const QRect box = QRect(QPoint(int(w.xMin * scale), int(w.yMin * scale)), QPoint(int(w.xMax * scale), int(w.yMax * scale)))
                              .intersected(grey.rect());
        int darkest = 255;
        for (int y = box.top(); y <= box.bottom() && darkest >= 128; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int x = box.left(); x <= box.right(); ++x)
                darkest = std::min<int>(darkest, line[x]);
        }
        if (darkest >= 128)
            out << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
    }
    return out;
}

QStringList wordsWithoutInk(const QString& pdf, int page)
{
    return wordsWithoutInk(words(pdf, page), render(pdf, page, InkDpi), InkDpi);
}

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

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace PdfReader

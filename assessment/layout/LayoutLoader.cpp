/*
 * Reads the layout files from the resources, checks their structure and gives every element its
 * resolved font. parse() works on one file's bytes and leaves fonts unresolved; load() and
 * readWindow() add them. The frame has to be resolved first, because the pages inherit the font of
 * its "Pageform" element.
 */
#include "assessment/layout/LayoutLoader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// What a parent outside any file (the window itself) hands down.
LayoutFont windowDefaultFont()
{
    LayoutFont f;
    f.family = QStringLiteral("MS Sans Serif");
    f.pixelSize = 11;
    return f;
}

// Also compares the page number inside the file with the one asked for, so a file stored under
// another page's name is refused. Fonts are still unresolved in the result.
PageLayout readResource(int page)
{
    QFile file(LayoutLoader::resourcePath(page));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 is missing from the resources").arg(file.fileName()));
    PageLayout layout = LayoutLoader::parse(file.readAll(), file.fileName());
    if (layout.page() != page)
        fail(QStringLiteral("%1 describes page %2").arg(file.fileName()).arg(layout.page()));
    return layout;
}

// Pages hang on the page control and inherit its font.
LayoutFont pageControlFont(const PageLayout& frame)
{
    const LayoutElement* pages = frame.find(QStringLiteral("Pageform"));
    // A frame without that element hands the pages the window's default font instead of failing.
    return pages ? pages->font : windowDefaultFont();
}

}  // namespace

PageLayout LayoutLoader::parse(const QByteArray& json, const QString& source)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("%1: %2 at offset %3").arg(source, error.errorString()).arg(error.offset));
    const QJsonObject root = doc.object();
    if (!root.value(QLatin1String("elements")).isArray())
        fail(QStringLiteral("%1: no element list").arg(source));
    const QJsonValue pageValue = root.value(QLatin1String("page"));
    const QJsonValue frameValue = root.value(QLatin1String("frame"));
    if (!frameValue.isUndefined() && !frameValue.isBool())
        fail(QStringLiteral("%1: 'frame' is not true or false").arg(source));
    int page = 0;
    if (!pageValue.isUndefined()) {
        // The -1 for a non-number keeps the later tests well defined; 0 and 34 are refused, 1 and
        // 33 accepted.
        const double d = pageValue.toDouble(-1);
        if (!pageValue.isDouble() || d != std::floor(d) || d < 1 || d > PageCount)
            fail(QStringLiteral("%1: 'page' is not a page number from 1 to %2").arg(source).arg(PageCount));
        page = int(d);
    }
    // Page 0 stands for the frame, so a file without a page number must say "frame": true.
    if (page == 0 && !frameValue.toBool())
        fail(QStringLiteral("%1: neither a page nor the frame").arg(source));

    QList<LayoutElement> elements;
    QSet<QString> seen;
    const QJsonArray list = root.value(QLatin1String("elements")).toArray();
    for (int i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("%1 element %2").arg(source).arg(i + 1);
        if (!list.at(i).isObject())
            fail(QStringLiteral("%1: not an object").arg(where));
        LayoutElement e = LayoutElement::fromJson(list.at(i).toObject(), where);
        // Names are folded to upper case as in PageLayout, so two names differing only in case
        // count as a duplicate.
        const QString key = e.name.toUpper();
        if (seen.contains(key))
            fail(QStringLiteral("%1: the name %2 is used twice").arg(where, e.name));
        // The first element of a file hangs on the frame (or is the window itself);
        // every later one must name an element that was created before it.
        if (i > 0 && !seen.contains(e.parent.toUpper()))
            fail(QStringLiteral("%1: parent %2 of %3 does not come before it").arg(where, e.parent, e.name));
        // Inserted only after the parent check, so a later element cannot name itself as its
        // parent.
        seen.insert(key);
        elements.append(std::move(e));
    }
    return PageLayout(page, std::move(elements));
}

QString LayoutLoader::resourcePath(int page)
{
    if (page == 0)
        return QStringLiteral(":/layouts/frame.json");
    // Pads to two decimal digits: page 7 gives "page07.json".
    return QStringLiteral(":/layouts/page%1.json").arg(page, 2, 10, QLatin1Char('0'));
}

// Loading a page reads the frame as well, just for the font the page inherits.
PageLayout LayoutLoader::load(int page)
{
    PageLayout frame = readResource(0);
    frame.resolveFonts(windowDefaultFont());
    if (page == 0)
        return frame;
    PageLayout layout = readResource(page);
    layout.resolveFonts(pageControlFont(frame));
    return layout;
}

// If reading throws, the static stays unset and the next call tries again. The returned list is a
// copy that shares its data until changed.
QList<PageLayout> LayoutLoader::loadWindow()
{
    // Compiled in, so they never change: parsed once, not at every opening and print.
    static const QList<PageLayout> window = readWindow();
    return window;
}

QList<PageLayout> LayoutLoader::readWindow()
{
    QList<PageLayout> window;
    // The frame goes first, so the index in the list equals the page number.
    window.append(load(0));
    const LayoutFont outside = pageControlFont(window.first());
    for (int page = 1; page <= PageCount; ++page) {
        PageLayout layout = readResource(page);
        layout.resolveFonts(outside);
        window.append(std::move(layout));
    }
    return window;
}

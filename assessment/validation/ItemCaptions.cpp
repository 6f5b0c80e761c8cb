#include "assessment/validation/ItemCaptions.h"

#include "assessment/layout/LayoutLoader.h"
#include "assessment/validation/RequiredItemTables.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

namespace ItemCaptions {
namespace {

// A part's caption this short says little without its item's heading.
constexpr qsizetype kShortPart = 24;
// Longer captions are cut, so a list of items still fits a message box.
constexpr qsizetype kLongest = 60;

// The texts of one page that can name an item, in creation order. A label
// may hold several, set apart by wide gaps ("I0799. Blood pressure:   A1. Systolic").
struct PageTexts {
    QList<QStringList> texts;
    QList<bool> headings;  // whether the text holds an item's heading
};

// Where an item's heading stands; an item continued on the next page has one there too.
struct Heading {
    int page = 0;
    qsizetype text = 0;     // index into the page's texts
    qsizetype segment = 0;  // the segment holding the heading
};

struct Item {
    QString code;
    QString title;  // as its first heading gives it
    QList<Heading> headings;
};

QString cleaned(QString text)
{
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1String(" -")))
        text = text.chopped(text.endsWith(QLatin1String(" -")) ? 2 : 1).trimmed();
    return text;
}

QString shortened(const QString& text, qsizetype longest = kLongest)
{
    if (text.size() <= longest)
        return text;
    const qsizetype room = longest - 2;  // for " …"
    qsizetype cut = text.lastIndexOf(QLatin1Char(' '), room);
    if (cut < room / 2)
        cut = room;
    QString kept = text.left(cut).trimmed();
    while (!kept.isEmpty() && QStringLiteral(",;:-(").contains(kept.back()))
        kept = kept.chopped(1).trimmed();
    return kept + QStringLiteral(" …");
}

// A short part under its item's heading: "Legal Name of Individual: Last
// name", "Pain Intensity: Verbal Descriptor Scale" (the heading without its
// instructions after " - ").
QString underHeading(const QString& title, const QString& part)
{
    if (part.compare(title, Qt::CaseInsensitive) == 0)
        return title;
    const qsizetype dash = title.indexOf(QLatin1String(" - "));
    const QString heading = dash > 0 ? title.left(dash) : title;
    return shortened(heading, kLongest - part.size() - 2) + QStringLiteral(": ") + part;
}

// "C. Last name:" read as part "C": the caption after the part, or empty.
QString partCaption(const QString& segment, const QString& part)
{
    const QString prefix = part + QStringLiteral(". ");
    return segment.startsWith(prefix) ? cleaned(segment.mid(prefix.size())) : QString();
}

class Captions {
public:
    Captions()
    {
        static const QRegularExpression gap(QStringLiteral("\\s{3,}"));
        // "A0500. Legal Name of Individual", "S9. Medications"; not a part's "A1. Systolic".
        static const QRegularExpression heading(QStringLiteral("^([A-Z][0-9]{4}|S[0-9]{1,2})\\.\\s+(.+)$"));
        for (int page = 1; page <= LayoutLoader::PageCount; ++page) {
            PageTexts& texts = m_pages.at(std::size_t(page));
            const PageLayout layout = LayoutLoader::load(page);
            for (const LayoutElement& e : layout.elements()) {
                const bool checkBox = e.kind == QLatin1String("dbcheckbox");
                if (!e.field.isEmpty() && !m_shown.contains(e.field.toUpper()))
                    m_shown.insert(e.field.toUpper(), checkBox ? e.caption.simplified() : QString());
                if ((!checkBox && e.kind != QLatin1String("label")) || e.caption.trimmed().isEmpty())
                    continue;
                const QStringList segments = e.caption.trimmed().split(gap);
                bool holdsHeading = false;
                for (qsizetype s = 0; s < segments.size(); ++s) {
                    const QRegularExpressionMatch m = heading.match(segments.at(s));
                    if (!m.hasMatch())
                        continue;
                    holdsHeading = true;
                    Item& item = m_items[m.captured(1)];
                    if (item.headings.isEmpty()) {
                        item.code = m.captured(1);
                        item.title = cleaned(m.captured(2));
                    }
                    item.headings.append({page, texts.texts.size(), s});
                }
                texts.texts.append(segments);
                texts.headings.append(holdsHeading);
            }
        }
    }

    QString caption(const QString& column) const
    {
        const auto shown = m_shown.constFind(column.toUpper());
        if (shown == m_shown.constEnd())
            return {};
        const QString code = RequiredItemTables::listedAs(column.toUpper());
        const Item* item = itemOf(code);
        if (!item)
            return cleaned(*shown);
        if (code == item->code)
            return item->title;
        const QString part = code.mid(item->code.size());
        const QString own = shown->isEmpty() ? labelAfter(*item, part) : ownCaption(*shown);
        if (own.isEmpty())
            return item->title;
        return own.size() <= kShortPart ? underHeading(item->title, own) : own;
    }

private:
    // The item whose code is the longest start of the column's code.
    const Item* itemOf(const QString& code) const
    {
        for (qsizetype n = code.size(); n >= 2; --n) {
            const auto it = m_items.constFind(code.left(n));
            if (it != m_items.constEnd())
                return &*it;
        }
        return nullptr;
    }

    // A check box's own caption, without its enumeration ("A. ", "N99. ").
    static QString ownCaption(const QString& text)
    {
        static const QRegularExpression enumeration(QStringLiteral("^[A-Z]?[0-9]*\\.\\s+"));
        QString own = text;
        return cleaned(own.remove(enumeration));
    }

    // The part's caption among the texts after its item's heading, up to the
    // next heading: "A1. " for part A1, else "A. " (a row of a table whose
    // columns are numbered).
    QString labelAfter(const Item& item, const QString& part) const
    {
        for (const QString& wanted : {part, part.left(1)}) {
            for (const Heading& h : item.headings) {
                if (const QString own = labelAfter(h, wanted); !own.isEmpty())
                    return own;
            }
        }
        return {};
    }
    QString labelAfter(const Heading& heading, const QString& part) const
    {
        const PageTexts& page = m_pages.at(std::size_t(heading.page));
        for (qsizetype t = heading.text; t < page.texts.size(); ++t) {
            const QStringList& segments = page.texts.at(t);
            if (t > heading.text && page.headings.at(t))
                break;
            for (qsizetype s = t == heading.text ? heading.segment + 1 : 0; s < segments.size(); ++s) {
                if (const QString own = partCaption(segments.at(s), part); !own.isEmpty())
                    return own;
            }
        }
        return {};
    }

    std::array<PageTexts, LayoutLoader::PageCount + 1> m_pages;  // by page number
    QHash<QString, Item> m_items;  // by item code
    QHash<QString, QString> m_shown;  // column (upper case) -> a check box's caption, or empty
};

const Captions& captions()
{
    static const Captions all;
    return all;
}

}  // namespace

QString caption(const QString& column) { return shortened(captions().caption(column)); }

QString named(const QString& column)
{
    const QString text = caption(column);
    return text.isEmpty() ? column : RequiredItemTables::listedAs(column.toUpper()) + QLatin1Char(' ') + text;
}

QStringList named(const QStringList& columns)
{
    QStringList names;
    names.reserve(columns.size());
    for (const QString& column : columns)
        names.append(named(column));
    return names;
}

}  // namespace ItemCaptions

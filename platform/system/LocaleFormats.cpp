/*
 * Adjusts the locale's own date and time patterns, then uses the same adjusted pattern to write
 * and to read, so the two cannot drift apart. Patterns are worked out anew on each call from the
 * locale given at construction.
 */
#include "platform/system/LocaleFormats.h"

#include <QRegularExpression>

LocaleFormats::LocaleFormats(const QLocale& locale)
    : m_locale(locale)
{
}

QString LocaleFormats::shortDateFormat() const
{
    QString format = m_locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year cannot be read back across centuries.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    // Only a run of exactly two is widened: "M/d/yy" becomes "M/d/yyyy", and "yyyy" stays.
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString LocaleFormats::longTimeFormat() const
{
    QString format = m_locale.timeFormat(QLocale::LongFormat);
    // The zone name ("CST", "Central Standard Time") is not part of the user's time.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    // A space, not nothing, keeps the neighbours of a zone in mid-pattern apart; trimmed() drops
    // it at either end.
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

QChar LocaleFormats::dateSeparator() const
{
    const QString format = m_locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return QLatin1Char('/');
}

QString LocaleFormats::shortDate(const QDate& date) const { return m_locale.toString(date, shortDateFormat()); }

QString LocaleFormats::longTime(const QTime& time) const { return m_locale.toString(time, longTimeFormat()); }

QDate LocaleFormats::parseShortDate(const QString& text) const
{
    return m_locale.toDate(text.trimmed(), shortDateFormat());
}

QTime LocaleFormats::parseLongTime(const QString& text) const
{
    return m_locale.toTime(text.trimmed(), longTimeFormat());
}

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The user's date and time formats as the program writes them: the short date
// with a four-digit year, and the long time without a time-zone name.
class LocaleFormats {
public:
    explicit LocaleFormats(const QLocale& locale = QLocale());

    QString shortDateFormat() const;
    QString longTimeFormat() const;
    QChar dateSeparator() const;

    QString shortDate(const QDate& date) const;
    QString longTime(const QTime& time) const;

    QDate parseShortDate(const QString& text) const;
    QTime parseLongTime(const QString& text) const;

private:
    QLocale m_locale;
};

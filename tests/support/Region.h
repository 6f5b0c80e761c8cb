#pragma once

#include <QLocale>
#include <QTest>

// Nurses' computers run in other regions than the tests' own: a day-first
// one (en_GB, es_MX), Spanish with a day-first short date (es_US), German
// and none at all (C). A Region in scope makes the program's default
// locale that region's, as the computer's settings would, and puts the
// one before back when it ends.
class Region {
public:
    explicit Region(const QString& name)
        : m_before(QLocale())
    {
        QLocale::setDefault(QLocale(name));
    }
    ~Region() { QLocale::setDefault(m_before); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    static QStringList dayFirst() { return {QStringLiteral("en_GB"), QStringLiteral("es_US")}; }
    static QStringList neighbours() { return {QStringLiteral("es_MX"), QStringLiteral("de_DE"), QStringLiteral("C")}; }
    static QStringList all() { return QStringList {QStringLiteral("en_US")} + dayFirst() + neighbours(); }

private:
    QLocale m_before;
};

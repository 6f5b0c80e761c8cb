#pragma once

#include "isp/X12Request.h"
#include "isp/X12Settings.h"
#include "platform/settings/Settings.h"

#include <QList>
#include <QLocale>
#include <QStringList>

// The plan and identifiers the 278 writer's tests start from.
namespace X12Plans {

inline X12Settings settings()
{
    X12Settings s;
    s.sender = QStringLiteral("SENDERID");
    s.receiver = QStringLiteral("RECEIVERID");
    s.interchangeControlNumber = QStringLiteral("000000001");
    s.groupControlNumber = QStringLiteral("1");
    s.transactionSetControlNumber = QStringLiteral("0001");
    s.submitterReference = QStringLiteral("12345");
    s.providerH7 = QStringLiteral("111111111");
    s.providerN3 = QStringLiteral("222222222");
    s.providerH8 = QStringLiteral("333333333");
    s.providerOther = QStringLiteral("444444444");
    return s;
}

// Writes the identifiers into the installation's settings.
inline void configure(Settings& installation, const X12Settings& x = settings())
{
    const QList<std::pair<const char*, QString>> values {
        {"sender", x.sender}, {"receiver", x.receiver}, {"interchangeControlNumber", x.interchangeControlNumber},
        {"groupControlNumber", x.groupControlNumber}, {"transactionSetControlNumber", x.transactionSetControlNumber},
        {"submitterReference", x.submitterReference}, {"providerH7", x.providerH7}, {"providerN3", x.providerN3},
        {"providerH8", x.providerH8}, {"providerOther", x.providerOther}};
    for (const auto& [key, value] : values)
        installation.setValue(QStringLiteral("x12/") + QLatin1String(key), value);
}

inline QDateTime now() { return QDateTime(QDate(2021, 3, 15), QTime(14, 5, 42)); }

// Initial plan with MEWAIVER and MFPD, living arrangement 2, from hospital,
// ventilator 6 to 23 hours; row 1 with units, a rate and CDS, row 9 with its
// annual cost. Texts are typed with stray blanks and in mixed case.
inline X12PlanView crafted()
{
    X12PlanView p;
    p.mcoName = QStringLiteral("Acme Health ");
    p.county = QStringLiteral(" 007");
    p.serviceCoordinator = QStringLiteral("Jane Doe ");
    p.lastName = QStringLiteral(" Smith");
    p.firstName = QStringLiteral("John");
    p.middleInitial = QStringLiteral("q");
    p.medicaid = QStringLiteral("012345678");
    p.socialSecurity = QStringLiteral("123-45-6789");
    p.planCode = QStringLiteral("h7");
    p.dob = QDate(1950, 1, 1);
    p.ispFrom = QDate(2021, 4, 1);
    p.ispTo = QDate(2022, 3, 31);
    p.initial = true;
    p.mfpd = true;
    p.meWaiver = true;
    p.livingArrangement[1] = true;
    p.enrolledFrom[0] = true;
    p.vent6To23 = true;
    p.row(1) = {true, true, QStringLiteral("12"), Money::parse(QStringLiteral("10.50")), Money::parse(QStringLiteral("126"))};
    p.row(9) = {true, false, {}, {}, Money::parse(QStringLiteral("1200"))};
    return p;
}

// A plan with nothing but the identity and no row selected.
inline X12PlanView bare()
{
    X12PlanView p;
    p.mcoName = QStringLiteral("Acme Health");
    p.lastName = QStringLiteral("Smith");
    p.firstName = QStringLiteral("John");
    p.medicaid = QStringLiteral("012345678");
    p.socialSecurity = QStringLiteral("123-45-6789");
    p.planCode = QStringLiteral("N3");
    return p;
}

// The interchange as written while the user's locale is the one named.
inline QByteArray buildUnder(const QString& locale, const X12PlanView& plan, const X12Settings& x = settings())
{
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QByteArray x12 = build278(plan, x, now());
    QLocale::setDefault(before);
    return x12;
}

// The interchange's segments, each split into its elements (the id first).
inline QList<QStringList> segments(const QByteArray& interchange)
{
    QList<QStringList> out;
    QString text = QString::fromLatin1(interchange);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const QString& s : text.split(QLatin1Char('~'), Qt::SkipEmptyParts))
        out << s.split(QLatin1Char('*'));
    return out;
}

// The first segment with the id whose first element is qualifier (any, when empty).
inline QStringList segment(const QByteArray& interchange, const QString& id, const QString& qualifier = {})
{
    for (const QStringList& s : segments(interchange)) {
        if (s.first() == id && (qualifier.isEmpty() || s.value(1) == qualifier))
            return s;
    }
    return {};
}

}  // namespace X12Plans

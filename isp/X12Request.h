#pragma once

#include "isp/Money.h"
#include "isp/X12Text.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

struct X12Settings;

// What a 278 request carries of a service plan, as the ISP form shows it.
struct X12PlanView {
    static constexpr int kRows = 30;

    struct ServiceRow {
        bool selected = false;
        bool cds = false;
        QString units;                     // as shown; rows 9 to 11 have none
        std::optional<Money> rate;         // rows 9 to 11 have none
        std::optional<Money> annualCost;
    };

    QString mcoName;
    QString county;
    QString serviceCoordinator;
    QString lastName;
    QString firstName;
    QString middleInitial;
    QString medicaid;
    QString socialSecurity;  // as shown, with its dashes
    QString planCode;
    QDate dob;
    QDate ispFrom;
    QDate ispTo;
    bool initial = false;
    bool reassessment = false;
    bool mfpd = false;
    bool meWaiver = false;
    std::array<bool, 3> enrolledFrom {};       // hospital, nursing facility, home
    std::array<bool, 5> livingArrangement {};  // choices 1 to 5
    bool vent24 = false;
    bool vent6To23 = false;
    std::array<ServiceRow, kRows> rows {};  // row n at index n - 1

    ServiceRow& row(int n) { return rows.at(std::size_t(n - 1)); }
    const ServiceRow& row(int n) const { return rows.at(std::size_t(n - 1)); }
};

// The procedure code and modifiers of service row rw (1 to 30), from the
// CDS column when cpt is set; an empty modifier is the empty text. For a row
// outside 1 to 30 the outputs are left as they are.
void getSCInfo(QString& hp, QString& m1, QString& m2, QString& m3, QString& m4, int rw, bool cpt);

// StrValue filled up with StrDelimiter to IntSize characters, or its first IntSize characters.
QString StrLeftJustifiedPadRight(const QString& StrValue, QChar StrDelimiter, int IntSize);

// A value the request cannot carry as the implementation guide defines its
// element (missing, too long, or a character the file cannot hold); the text
// names the value as the form does. The text is kept whole: a character it
// cannot show is named, so a NUL in it never ends it early.
class X12ValueError : public std::runtime_error {
public:
    explicit X12ValueError(const QString& message);
};

// The minimum and maximum length of an element the writer emits, by its
// reference ("NM103", "SV101-2"); numbers (SV102, SV104) count their digits.
// Nothing for a reference the writer does not emit.
struct X12ElementLength {
    int min = 0;
    int max = 0;
};
std::optional<X12ElementLength> x12ElementLength(const QString& reference);

// One X12 005010X217 278 request interchange (one group, one transaction)
// for the plan, dated now: one line with its line break, in Windows-1252.
// Every element is within its length and no segment ends in empty elements;
// throws X12ValueError naming the first value that cannot be written.
QByteArray build278(const X12PlanView& plan, const X12Settings& settings, const QDateTime& now);

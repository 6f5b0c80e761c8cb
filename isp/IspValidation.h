#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// The checks of the ISP form's Validate, over what the form shows: the
// required entries, the initial-plan dates, the plan period and the service
// rows. No widgets: the form hands in its texts and states.
namespace IspValidation {

// One required entry of the form's head, named as the missing list names it.
struct Entry {
    enum class Kind { Text, Date, SocialSecurity, Amount };
    QString hint;
    Kind kind = Kind::Text;
    bool enabled = true;
    QString text;  // as shown
};

// One service row as shown; units and rate only in rows that have them.
struct Row {
    int number = 0;
    bool hasUnits = true;
    bool selected = false;
    QString vendor;
    QString units;
    QString rate;
    QString cost;
};

struct Form {
    QList<Entry> entries;  // in the order the missing list gives them
    bool limitExceeded = false;
    bool initial = false;       // type of authorization: initial
    bool mfpd = false;
    bool reassessment = false;
    bool mewaiver = false;
    QString effective;  // the three date texts, "MM/dd/yyyy"
    QString from;
    QString to;
    std::array<bool, 3> enrolledFrom {};
    std::array<bool, 5> living {};
    QList<Row> rows;
};

// The initial-plan date errors, which end the validation at once.
enum class Stop { None, EffectiveNotFirst, FromNotEffective };

struct Result {
    Stop stop = Stop::None;
    // The plan period as the period rule set it (From, To); nothing when it was right.
    std::optional<std::pair<QDate, QDate>> adjustedPeriod;
    // Made before the period rule ran: "ISP To Date" stays listed when the rule fills it.
    QStringList missing;
};

Result check(const Form& form);

// The texts the nurse sees.
inline const QString kEffectiveNotFirst = QStringLiteral("For Inital ISP, Effective date must be the 1st of the month");
inline const QString kFromNotEffective = QStringLiteral("For Inital ISP, From date must be the same as Effective Date");
inline const QString kPeriodAdjusted = QStringLiteral(
    "ISP From date must be the 1st of the month and To date must be a year from the From date. Your dates will be adjusted.");
inline const QString kLockQuestion = QStringLiteral("All required information was found.\r\nWould you like to Lock this form?");
QString missingMessage(const QStringList& missing);

}  // namespace IspValidation

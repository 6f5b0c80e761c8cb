#pragma once

#include "isp/Money.h"

#include <QList>
#include <QString>

#include <optional>

// The 30 service rows of the plan: the state form's service categories with
// their procedure codes, and how each row is costed.
struct ServiceRow {
    int number = 0;          // 1..30
    QString letters;         // the suffix of the row's control names: a..h, i..k, l..z, ww..zz
    QString category;        // as the state form names the service
    QString procedureCode;
    bool hasUnits = true;    // false: the annual cost is typed directly (rows 9 to 11)

    // The row's column names in frmH1700.
    QString column(const QString& suffix) const { return QStringLiteral("RW%1_%2").arg(number).arg(suffix); }
};

namespace ServiceRows {

constexpr int kCount = 30;
const QList<ServiceRow>& all();
const ServiceRow& row(int number);  // 1..30

// Units times rate; zero when either is not given.
Money rowCost(std::optional<qint64> units, std::optional<Money> rate);

// Whether the over-limit warning shows for a total: nothing to say while no
// limit is shown; otherwise shown exactly when the total is above the limit.
std::optional<bool> limitWarning(std::optional<Money> limit, Money total);

}  // namespace ServiceRows

#pragma once

#include "isp/Money.h"

#include <QStringList>

#include <optional>

// The annual cost limit of a plan by the client's RUG group and ventilator
// use: the state's figures in whole dollars, as published (they follow no
// formula).
namespace CostLimitTable {

enum class Ventilator { Hours24, Hours6To23, None };

// The 34 RUG groups in the table's order.
QStringList rugGroups();
// The limit of a group, compared exactly (case and all); nothing when no group matches.
std::optional<Money> limit(const QString& rug, Ventilator ventilator);

}  // namespace CostLimitTable

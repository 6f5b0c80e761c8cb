#pragma once

#include "isp/ServicePlan.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

// What Import from MNLOC takes from an assessment into a new plan: the
// client's identity, each value whole. A name the plan's box or the 278
// does not take as it is (longer than the box, a character the request
// cannot carry) is copied all the same, for the nurse to correct in its
// box, and named: nothing is cut or dropped on the way.
namespace PlanImport {

struct Imported {
    ServicePlan plan;
    // One line for each value the plan does not take as it is, naming its
    // box, the value as the assessment holds it and why; empty when none.
    QStringList notAsTheyAre;
};

// Throws DbError when the assessment's Medicaid or social security number is no number.
Imported fromAssessment(const QSqlRecord& assessment);

// What the nurse is told before the plan is saved: the lines and what she does about them.
QString notice(const QStringList& notAsTheyAre);

}  // namespace PlanImport

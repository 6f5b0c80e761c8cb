#pragma once

#include "assessment/rules/RuleMath.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The computed items of sections C, D and E, decided from the shown answers
// they summarise, apart from any window.
namespace ItemScores {

// C0500, the BIMS summary: empty when no item is answered, "99" when any item
// is not assessed ("-"), otherwise the sum in two digits ("05").
QString bimsScore(const RuleMath::ScoreItems& items);

// C0600 as the C0500 list's own change derives it: "99" or "-" gives "1",
// anything else, an empty score included, gives "0".
QString c0600ForPickedScore(const QString& c0500);
// C0600 as page 5 derives it: "99" gives "1", an empty score empties C0600,
// any other score gives "0".
QString c0600OnPage5(const QString& c0500);
// Whether the caregiver assessment (C0700-C1000) can be answered.
bool caregiverAssessmentOpen(const QString& c0600, const QString& c0500, const QString& c0100);

// D0300, the interview's total severity: null when neither column holds an
// answer; otherwise the sum prorated for one or two missing frequencies
// (x 1.125, x 1.286, rounded half away from zero), and 99 for three or more.
QVariant moodSeverity(const QStringList& presence, const RuleMath::ScoreItems& frequency);
// D0600, the caregiver's total: null when no frequency is answered, else the plain sum.
QVariant caregiverMoodScore(const RuleMath::ScoreItems& frequency);

// E0300 as shown after one E0200 item changed: it follows that item first.
QString e0300Shown(const QString& own, const QString& other1, const QString& other2);
// E0300 as page 8 writes it once all three E0200 items are answered; null otherwise.
QVariant e0300Answered(const QString& a, const QString& b, const QString& c);

}  // namespace ItemScores

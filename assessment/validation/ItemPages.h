#pragma once

#include <QString>
#include <QStringList>

// Which page of the assessment holds an item: for each of the 33 pages the
// codes the search box looks in and the codes the validation dialog goes to.
// The two lists differ on purpose (item-level codes and check-group boxes in
// the one, numeric items and medication rows in the other).
namespace ItemPages {

QStringList searchList(int page);
QStringList validationList(int page);

// The first page one of whose search codes contains the text (case-sensitive);
// 0 when none does or the text is empty.
int searchPage(const QString& text);

// The page whose validation list holds exactly this code; 0 for none.
int validationPage(const QString& code);

// The one code after which the assessment date takes the focus.
inline const QString AssessmentDate = QStringLiteral("A2300");

}  // namespace ItemPages

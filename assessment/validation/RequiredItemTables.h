#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The items an assessment must hold before it can be locked, as data, in the
// order in which the checks list what is missing. Codes are the columns the
// items are bound to.
namespace RequiredItemTables {

// Eight list boxes of section S, checked first.
QStringList sectionSLists();

// Therapy rows A to C: three minute edits, co-treatment minutes, days, start and end date.
struct MinutesRow {
    QString row;  // "O0400A": listed when a value is no whole number
    QStringList minutes;
    QString coTreatment;
    QString days;
    QString start;
    QString end;
};
QList<MinutesRow> minutesRows();

// Therapy rows D to F: total minutes and days.
struct TotalRow {
    QString minutes;
    QString days;
};
QList<TotalRow> totalRows();

// The HHA nurse's items; while any is empty the HMO nurse's items are asked for.
QStringList hhaNurseItems();
QStringList hmoNurseItems();

// The 72 edits that must not stay empty while they are usable.
QStringList requiredEdits();

inline const QString DiagnosisCode = QStringLiteral("S3A");

// The nine date pickers.
QStringList requiredDates();

// A mood row: its presence and its frequency list box.
struct MoodRow {
    QString presence;
    QString frequency;
};
QList<MoodRow> residentMoodRows();  // D0200A to D0200I
QList<MoodRow> staffMoodRows();     // D0500A to D0500J

// The 236 list boxes that must not stay empty while they are usable.
QStringList requiredLists();
// How a list box is named in the list: K0700A/B as K0710A/B, C1300 as C1310.
QString listedAs(const QString& code);

// A check group, or a single box, of which one must be checked. The group is
// asked for only while its first box is usable.
struct RequiredGroup {
    enum class Kind {
        AnyChecked,          // one of the boxes checked
        InitialAssessment,   // the same, only for an initial assessment
        FirstDiagnosis,      // boxes: the box, the first row's description and code
    };
    QString code;
    QStringList boxes;
    Kind kind = Kind::AnyChecked;
};
QList<RequiredGroup> requiredGroups();

}  // namespace RequiredItemTables

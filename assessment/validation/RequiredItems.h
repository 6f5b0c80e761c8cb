#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class AssessmentContext;
class QWidget;

// The checks that decide whether an assessment may be locked. They read the
// assessment window's controls (usable means usable inside its page, so an
// item in a closed group box is never asked for) and list, in a fixed order,
// the code of each required item that is missing. On the way they set what
// the answers imply: empty therapy minutes become "0", a therapy row without
// minutes loses its days and dates, a mood frequency after a presence of 9 is
// cleared, and items the answers skip are switched off.
class RequiredItems {
public:
    // Finds the control of every item checked; a missing one throws std::logic_error.
    explicit RequiredItems(AssessmentContext& context);

    // Runs the six checks in order and returns the missing items, one code a line.
    QStringList check();

private:
    void CheckSectionSLists();
    void CheckRequiredEntries();
    void CheckDiagnosisCode();
    void CheckRequiredDates();
    void CheckRequiredLists();
    void CheckRequiredGroups();

    void checkMinutesRows();
    void checkTotalRows();
    void checkNurseItems();
    void checkCoTreatment();
    void checkMoodRows();
    void checkPain();

    QWidget* item(const QString& code) const;
    QString answer(const QString& code) const;
    bool usable(const QString& code) const;
    bool missing(const QString& code) const;  // usable and empty
    void enable(const QString& code, bool enabled) const;
    void add(const QString& line);

    AssessmentContext& m_ctx;
    QHash<QString, QWidget*> m_items;
    QStringList m_lines;
};

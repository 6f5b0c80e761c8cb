#pragma once

// What the physician signature sheet copies from its assessment: the
// client's identity, the principal diagnosis, the diseases checked in
// section I and the other diagnoses, and the military physician item.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class Connection;

struct PhysicianSheetInfo {
    struct Disease {
        const char* code;  // a logical column of mnloc30
        const char* description;
    };
    static constexpr int DiseaseCount = 69;
    // The disease items in the order of the form; the last one, "none of
    // the above", is never listed.
    static const std::array<Disease, DiseaseCount>& diseases();

    QVariant clntNumber;
    QString ssn;
    QDate dob;
    QString prinDiag;
    QString name;
    QStringList otherDiagnoses;  // ODIAG_A .. ODIAG_J: code and description joined
    QList<bool> diseaseChecked;  // one per disease, in order
    QString militaryPhys;

    // The assessment row with that FORMID; throws when it does not exist.
    static PhysicianSheetInfo read(const Connection& connection, const QString& formId);

    // Trimmed texts joined by the separator, trailing blanks removed (as the
    // database hands text back): an empty pair joined by " - " reads " -".
    static QString joined(const QStringList& parts, const QString& separator);

    // The other diagnoses that are not empty, one per line.
    QString getOtherDiag() const;
    // The descriptions of the checked diseases.
    QString getDiseases() const;
};

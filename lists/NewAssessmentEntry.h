#pragma once

#include <QString>

#include <optional>

// What Add New MNLOC takes before it stores a new assessment: the type of
// assessment, the names and the two numbers, as the fields hold them.
struct NewAssessmentEntry {
    bool typeChosen = false;
    QString firstName;
    QString lastName;
    QString socialSecurity;
    QString medicaid;

    enum class Field { Identity, SocialSecurity, Medicaid };
    struct Refusal {
        Field field;
        QString message;
    };

    // Why the entry may not be stored (the first reason), or nothing: type and
    // both names present, each number either empty or whole (nine digits and
    // not all zeros; Medicaid may also be "+" or "N"), and one of them given.
    std::optional<Refusal> refusal() const;
    bool isValid() const { return !refusal(); }

    static const QString kRequired;
    static const QString kZerosInSocialSecurity;
    static const QString kSocialSecurityLength;
    static const QString kZerosInMedicaid;
    static const QString kMedicaidLength;
};

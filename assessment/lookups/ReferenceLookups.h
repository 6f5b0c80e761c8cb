#pragma once

#include "assessment/lookups/Icd10Search.h"

#include <QString>

#include <optional>

class QWidget;

// How the item rules reach the reference lookups: the program installs the
// lookup dialogs as the default; tests install a script in their place.
class ReferenceLookups {
public:
    virtual ~ReferenceLookups() = default;

    // The ICD-10 lookup over the window: the chosen code and description
    // (both empty after OK on an empty list), or nothing after Cancel.
    virtual std::optional<Icd10Choice> diagnosis(QWidget* window) = 0;
    // The medication lookup: the picked text ("" from a step showing no
    // choice), or nothing after Exit.
    virtual std::optional<QString> medication(QWidget* window) = 0;

    // The lookups in use: those installed, else the default. Throws
    // std::logic_error when there are neither.
    static ReferenceLookups& current();
    // Installs lookups (tests); returns the previous ones. nullptr restores the default.
    static ReferenceLookups* install(ReferenceLookups* lookups);
    // The program's own lookups, for as long as it runs.
    static void setDefault(ReferenceLookups* lookups);
};

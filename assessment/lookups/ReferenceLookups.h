#pragma once

#include "assessment/lookups/Icd10Search.h"

#include <QString>

#include <optional>

class QWidget;

// How the item rules reach the reference lookups: the program shows the
// lookup dialogs; tests install a script in their place.
class ReferenceLookups {
public:
    virtual ~ReferenceLookups() = default;

    // The ICD-10 lookup over the window: the chosen code and description
    // (both empty after OK on an empty list), or nothing after Cancel.
    virtual std::optional<Icd10Choice> diagnosis(QWidget* window) = 0;
    // The medication lookup: the picked text ("" from a step showing no
    // choice), or nothing after Exit.
    virtual std::optional<QString> medication(QWidget* window) = 0;

    // The lookups in use: the dialogs unless another was installed.
    static ReferenceLookups& current();
    // Installs lookups (tests); returns the previous ones. nullptr restores the dialogs.
    static ReferenceLookups* install(ReferenceLookups* lookups);
};

// The lookup dialogs over the reference database of the session's settings.
class DialogLookups final : public ReferenceLookups {
public:
    // While the codes load, the window shows the hourglass and the caption
    // "Loading diagnosis codes . . ."; its caption comes back in every case.
    std::optional<Icd10Choice> diagnosis(QWidget* window) override;
    std::optional<QString> medication(QWidget* window) override;
};

#pragma once

#include "assessment/lookups/ReferenceLookups.h"

// The lookup dialogs over the reference database of the session's settings.
class DialogLookups final : public ReferenceLookups {
public:
    // While the codes load, the window shows the hourglass and the caption
    // "Loading diagnosis codes . . ."; its caption comes back in every case.
    std::optional<Icd10Choice> diagnosis(QWidget* window) override;
    std::optional<QString> medication(QWidget* window) override;
};

// Makes the lookup dialogs the program's reference lookups.
void installDialogLookups();

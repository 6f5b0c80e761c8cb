#include "assessment/sections/Sections.h"

// The item rules of pages 3 to 5: hearing, speech and vision; the BIMS score and the caregiver assessment.

void registerSectionBC(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page3Show"), QStringLiteral("Page4Show"), QStringLiteral("Page5Show"),
        QStringLiteral("edtB0100Change"), QStringLiteral("cmbB0100Exit"), QStringLiteral("chkB0799AClick"),
        QStringLiteral("chkB0799ZClick"), QStringLiteral("edtC0100Change"), QStringLiteral("cmbC0100Exit"),
        QStringLiteral("edtC0200_C0400CChange"), QStringLiteral("cmbC0500Change"), QStringLiteral("edtC0600Change"),
        QStringLiteral("chkC0900AClick"), QStringLiteral("chkC0900ZClick")});
}

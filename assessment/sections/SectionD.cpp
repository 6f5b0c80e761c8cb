#include "assessment/sections/Sections.h"

// The item rules of pages 6 and 7: the mood interviews and their scores.

void registerSectionD(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page6Show"), QStringLiteral("Page7Show"), QStringLiteral("edtD0100Change"),
        QStringLiteral("cmbD0100Exit"), QStringLiteral("cmbD0200A1Change"),
        QStringLiteral("edtD0200A2_D0200I2Change"), QStringLiteral("cmbD0200i2Exit"), QStringLiteral("edtD0300Exit"),
        QStringLiteral("cmbD0500A1Change"), QStringLiteral("edtD0500I1Change"),
        QStringLiteral("edtD0500A2_D0500J2Change"), QStringLiteral("cmbd0500j2Exit")});
}

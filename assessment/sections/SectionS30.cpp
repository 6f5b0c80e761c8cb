#include "assessment/sections/Sections.h"

// The item rules of page 30: the state supplement's identity, assessor and service items.

void registerSectionS30(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page30Show"), QStringLiteral("Page29OnEnter"), QStringLiteral("DBEdit3Change"),
        QStringLiteral("edtS5FChange"), QStringLiteral("edtS1FKeyPress"), QStringLiteral("DBEdit4Exit"),
        QStringLiteral("edtS1FExit"), QStringLiteral("cmbS2CChange"), QStringLiteral("edtS2GKeyDown"),
        QStringLiteral("edtS2GExit"), QStringLiteral("ComboBox1Select"), QStringLiteral("ComboBox1Exit"),
        QStringLiteral("edtS5KChange"), QStringLiteral("edtS5LChange")});
}

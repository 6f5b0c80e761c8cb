#include "assessment/sections/Sections.h"

// The item rules of pages 31 and 33: the physician, the comments and the representative.

void registerSectionS31_33(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page31Show"), QStringLiteral("Page33Show"), QStringLiteral("edtS6HChange"),
        QStringLiteral("cmbS6EKeyPress"), QStringLiteral("cmbS6GChange"), QStringLiteral("cmbS7AChange"),
        QStringLiteral("cmbS7BChange"), QStringLiteral("edtS7CKeyPress"), QStringLiteral("edtS7CChange"),
        QStringLiteral("edtS7CExit"), QStringLiteral("edtS7EChange"), QStringLiteral("edtS7JKeyPress"),
        QStringLiteral("edtS7JExit"), QStringLiteral("cmbS11AChange"), QStringLiteral("cmbS11BChange"),
        QStringLiteral("cmbS11CChange"), QStringLiteral("cmbS11DChange"), QStringLiteral("edtS12FExit"),
        QStringLiteral("edtS12GKeyPress"), QStringLiteral("edtS12GExit")});
}

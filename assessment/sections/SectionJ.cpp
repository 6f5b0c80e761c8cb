#include "assessment/sections/Sections.h"

// The item rules of pages 16 to 18: health conditions, pain and falls.

void registerSectionJ(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page16Show"), QStringLiteral("Page17Show"), QStringLiteral("Page18Show"),
        QStringLiteral("edtJ0200Change"), QStringLiteral("cmbJ0200Exit"), QStringLiteral("cmbJ0100CExit"),
        QStringLiteral("edtJ0300Change"), QStringLiteral("edtJ0600AChange"), QStringLiteral("edtJ0600BChange"),
        QStringLiteral("cmbJ0600AExit"), QStringLiteral("edtJ0700Change"), QStringLiteral("chkJ0800AClick"),
        QStringLiteral("chkJ0800ZClick"), QStringLiteral("chkJ1100AClick"), QStringLiteral("chkJ1100ZClick"),
        QStringLiteral("chkJ1550AClick"), QStringLiteral("chkJ1550ZClick"), QStringLiteral("edtJ1700AChange"),
        QStringLiteral("edtJ1700BChange"), QStringLiteral("edtJ1700CChange")});
}

#include "assessment/sections/Sections.h"

// The item rules of pages 8 to 12: behaviour, functional status, bladder and bowel.

void registerSectionEGH(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page8Show"), QStringLiteral("Page9Show"), QStringLiteral("Page10Show"),
        QStringLiteral("Page11Show"), QStringLiteral("cmbE0200aChange"), QStringLiteral("cmbE0200BChange"),
        QStringLiteral("cmbE0200CChange"), QStringLiteral("cmbE0200CExit"), QStringLiteral("edtE0300Change"),
        QStringLiteral("chkE0100AClick"), QStringLiteral("chkE0100ZClick"), QStringLiteral("edtE0900Change"),
        QStringLiteral("chkG0600AClick"), QStringLiteral("chkG0600ZClick"), QStringLiteral("chkG0600ZExit"),
        QStringLiteral("chkH0100AClick"), QStringLiteral("chkH0100ZClick")});
}

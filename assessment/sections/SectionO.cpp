#include "assessment/sections/Sections.h"

// The item rules of pages 24 to 27: special treatments and the therapy rows.

void registerSectionO(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page24Show"), QStringLiteral("Page25Show"), QStringLiteral("page26Show"),
        QStringLiteral("Page27Show"), QStringLiteral("chkO0100AClick"), QStringLiteral("chkO0100ZClick"),
        QStringLiteral("edtO0400A1Change"), QStringLiteral("edtO0400A2Change"), QStringLiteral("edtO0400A3Change"),
        QStringLiteral("edtO0400B1Change"), QStringLiteral("edtO0400B2Change"), QStringLiteral("edtO0400B3Change"),
        QStringLiteral("edtO0400C1Change"), QStringLiteral("edtO0400C2Change"), QStringLiteral("edtO0400C3Change"),
        QStringLiteral("edtO0400A1KeyPress"), QStringLiteral("edtO0400AChange"), QStringLiteral("edtO0400BChange"),
        QStringLiteral("edtO0400CChange"), QStringLiteral("cmbo0400a4Enter"), QStringLiteral("cmbo0400a4Exit"),
        QStringLiteral("cmbO0400B4Exit"), QStringLiteral("cmbO0400C4Exit"), QStringLiteral("chkO0400A6chkClick"),
        QStringLiteral("chkO0400B6chkClick"), QStringLiteral("chkO0400C6chkClick"), QStringLiteral("edtO0400B3Exit"),
        QStringLiteral("edtO0400D1Change"), QStringLiteral("edtO0400E1Change"), QStringLiteral("edtO0400F1Change"),
        QStringLiteral("edtO0400F1Exit")});
}

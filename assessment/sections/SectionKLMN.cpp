#include "assessment/sections/Sections.h"

// The item rules of pages 19 to 23: nutrition, dental, skin and medications.

void registerSectionKLMN(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page19Show"), QStringLiteral("Page21Show"), QStringLiteral("Page22Show"),
        QStringLiteral("Page23Show"), QStringLiteral("Edit1Exit"), QStringLiteral("chkK0100AClick"),
        QStringLiteral("chkK0100ZClick"), QStringLiteral("chkK0510AClick"), QStringLiteral("chkK0510BClick"),
        QStringLiteral("chkK0510CClick"), QStringLiteral("chkK0510ZClick"), QStringLiteral("chkL0200AClick"),
        QStringLiteral("L0200ZClick"), QStringLiteral("chkM0100AClick"), QStringLiteral("chkM0100ZClick"),
        QStringLiteral("edtM0210Change"), QStringLiteral("cmbM0210Exit"), QStringLiteral("chkM1040AClick"),
        QStringLiteral("chkM1040ZClick"), QStringLiteral("chkM1200AClick"), QStringLiteral("chkM1200ZClick"),
        QStringLiteral("edtN0300Change")});
}

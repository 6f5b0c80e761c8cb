#include "assessment/sections/Sections.h"

// The item rules of pages 13 to 15: active diagnoses and the ICD-10 rows.

void registerSectionI(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page13Show"), QStringLiteral("Page14Show"), QStringLiteral("Page15Show"),
        QStringLiteral("Page15Exit"), QStringLiteral("chkI0700Click"), QStringLiteral("chkI2900Click"),
        QStringLiteral("chkI5400Click"), QStringLiteral("chkI6500Click"), QStringLiteral("chkI7900Click"),
        QStringLiteral("chkI8000Click"), QStringLiteral("edtI8000ACODEChange"),
        QStringLiteral("edtI8000BCODEChange"), QStringLiteral("edtI8000CCODEChange"),
        QStringLiteral("edtI8000DCODEChange"), QStringLiteral("edtI8000ECODEChange"),
        QStringLiteral("edtI8000FCODEChange"), QStringLiteral("edtI8000GCODEChange"),
        QStringLiteral("edtI8000HCODEChange"), QStringLiteral("edtI8000ICODEChange"),
        QStringLiteral("edtI8000JCODEChange"), QStringLiteral("edtI8000ACODEClick"),
        QStringLiteral("edtI8000BCODEClick"), QStringLiteral("edtI8000CCODEClick"),
        QStringLiteral("edtI8000DCODEClick"), QStringLiteral("edtI8000ECODEClick"),
        QStringLiteral("edtI8000FCODEClick"), QStringLiteral("edtI8000GCODEClick"),
        QStringLiteral("edtI8000HCODEClick"), QStringLiteral("edtI8000ICODEClick"),
        QStringLiteral("edtI8000JCODEClick"), QStringLiteral("edtI8000CODEButtonClick")});
}

#include "assessment/sections/Sections.h"

// The item rules of page 32: the twenty medication rows.

void registerMedications(SectionSetup& setup)
{
    // Rules of these pages that are not written yet; each name leaves this
    // list when its handler is registered above it.
    setup.notYetWritten({
        QStringLiteral("Page32Show"), QStringLiteral("MedicationsButtonClick"),
        QStringLiteral("cmbS92MED1MouseWheel"), QStringLiteral("edtS94MED1KeyPress"),
        QStringLiteral("edtS91MED1Change"), QStringLiteral("edtS91MED2Change"), QStringLiteral("edtS91MED3Change"),
        QStringLiteral("edtS91MED4Change"), QStringLiteral("edtS91MED5Change"), QStringLiteral("edtS91MED6Change"),
        QStringLiteral("edtS91MED7Change"), QStringLiteral("edtS91MED8Change"), QStringLiteral("edtS91MED9Change"),
        QStringLiteral("edtS91MED10Change"), QStringLiteral("edtS91MED11Change"),
        QStringLiteral("edtS91MED12Change"), QStringLiteral("edtS91MED13Change"),
        QStringLiteral("edtS91MED14Change"), QStringLiteral("edtS91MED15Change"),
        QStringLiteral("edtS91MED16Change"), QStringLiteral("edtS91MED17Change"),
        QStringLiteral("edtS91MED18Change"), QStringLiteral("edtS91MED19Change"),
        QStringLiteral("edtS91MED20Change"), QStringLiteral("cmbS92MED1Exit"), QStringLiteral("cmbS92MED2Exit"),
        QStringLiteral("cmbS92MED3Exit"), QStringLiteral("cmbS92MED4Exit"), QStringLiteral("cmbS92MED5Exit"),
        QStringLiteral("cmbS92MED6Exit"), QStringLiteral("cmbS92MED7Exit"), QStringLiteral("cmbS92MED8Exit"),
        QStringLiteral("cmbS92MED9Exit"), QStringLiteral("cmbS92MED10Exit"), QStringLiteral("cmbS92MED11Exit"),
        QStringLiteral("cmbS92MED12Exit"), QStringLiteral("cmbS92MED13Exit"), QStringLiteral("cmbS92MED14Exit"),
        QStringLiteral("cmbS92MED15Exit"), QStringLiteral("cmbS92MED16Exit"), QStringLiteral("cmbS92MED17Exit"),
        QStringLiteral("cmbS92MED18Exit"), QStringLiteral("cmbS92MED19Exit"), QStringLiteral("cmbS92MED20Exit"),
        QStringLiteral("cmbS93MED1Change"), QStringLiteral("cmbS93MED2Change"), QStringLiteral("cmbS93MED3Change"),
        QStringLiteral("cmbS93MED4Change"), QStringLiteral("cmbS93MED5Change"), QStringLiteral("cmbS93MED6Change"),
        QStringLiteral("cmbS93MED7Change"), QStringLiteral("cmbS93MED8Change"), QStringLiteral("cmbS93MED9Change"),
        QStringLiteral("cmbS93MED10Change"), QStringLiteral("cmbS93MED11Change"),
        QStringLiteral("cmbS93MED12Change"), QStringLiteral("cmbS93MED13Change"),
        QStringLiteral("cmbS93MED14Change"), QStringLiteral("cmbS93MED15Change"),
        QStringLiteral("cmbS93MED16Change"), QStringLiteral("cmbS93MED17Change"),
        QStringLiteral("cmbS93MED18Change"), QStringLiteral("cmbS93MED19Change"),
        QStringLiteral("cmbS93MED20Change"), QStringLiteral("cmbS93MED1Exit"), QStringLiteral("cmbS93MED2Exit"),
        QStringLiteral("cmbS93MED3Exit"), QStringLiteral("cmbS93MED4Exit"), QStringLiteral("cmbS93MED5Exit"),
        QStringLiteral("cmbS93MED6Exit"), QStringLiteral("cmbS93MED7Exit"), QStringLiteral("cmbS93MED8Exit"),
        QStringLiteral("cmbS93MED9Exit"), QStringLiteral("cmbS93MED10Exit"), QStringLiteral("cmbS93MED11Exit"),
        QStringLiteral("cmbS93MED12Exit"), QStringLiteral("cmbS93MED13Exit"), QStringLiteral("cmbS93MED14Exit"),
        QStringLiteral("cmbS93MED15Exit"), QStringLiteral("cmbS93MED16Exit"), QStringLiteral("cmbS93MED17Exit"),
        QStringLiteral("cmbS93MED18Exit"), QStringLiteral("cmbS93MED19Exit"), QStringLiteral("cmbS93MED20Exit"),
        QStringLiteral("edtS94MED1Change"), QStringLiteral("edtS94MED2Change"), QStringLiteral("edtS94MED3Change"),
        QStringLiteral("edtS94MED4Change"), QStringLiteral("edtS94MED5Change"), QStringLiteral("edtS94MED6Change"),
        QStringLiteral("edtS94MED7Change"), QStringLiteral("edtS94MED8Change"), QStringLiteral("edtS94MED9Change"),
        QStringLiteral("edtS94MED15Change"), QStringLiteral("edtS94MED16Change"),
        QStringLiteral("edtS94MED17Change"), QStringLiteral("edtS94MED18Change"),
        QStringLiteral("edtS94MED19Change"), QStringLiteral("edtS94MED20Change")});
}

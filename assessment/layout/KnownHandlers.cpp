/*
 * Holds the fixed vocabulary of event handler names and answers whether a given name belongs to
 * it. all() owns the one list, grouped by window area and form section, and contains() derives a
 * hash set from that list, so a name is added or removed in one place and both functions follow.
 * Both containers are built on first use, the set by calling all() itself, so callers need no
 * particular order. Nothing here connects or calls a handler. Matching is exact, including upper
 * and lower case, whereas the layout code compares element names after folding them to upper case.
 */
#include "assessment/layout/KnownHandlers.h"

#include <QSet>

namespace KnownHandlers {

// Hands out the list by reference, in the order written below, without copying it. The list is a
// function-local static: it is built on the first call, once even when several threads arrive
// together, and the reference stays valid until static objects are destroyed at program exit.
// Building on demand also lets another file's static initialisation call this, where a list at
// namespace scope might not have been constructed yet. A name entered twice would show up twice in
// a walk over this list, although contains() would answer the same as before.
const QStringList& all()
{
    // The spelling is the contract, irregularities included: "page26Show" starts in lower case
    // beside "Page25Show", "L0200ZClick" lacks the prefix of "chkL0200AClick", and
    // "cmbd0500j2Exit" differs in case from "cmbD0500A1Change". Straightening a name here alone
    // makes contains() refuse a layout that keeps the old spelling. The page show names have gaps,
    // with no entry for 12 or 20, so they cannot be produced by counting. The medication names do
    // run from 1 to 20 for S91 change, S92 exit, S93 change and exit, and S94 change, while the
    // mouse wheel and key press names exist for row 1 only.
    static const QStringList handlers {
        // Window frame
        QStringLiteral("FormCreate"), QStringLiteral("FormShow"), QStringLiteral("FormClose"),
        QStringLiteral("FormResize"), QStringLiteral("FormMouseWheel"), QStringLiteral("BtnSkipBackwardClick"),
        QStringLiteral("BtnPreviewPreviousPageClick"), QStringLiteral("BtnPreviewNextPageClick"),
        QStringLiteral("BtnSkipForwardClick"), QStringLiteral("BtnPrintPreviewClick"),
        QStringLiteral("BtnPrintClick"), QStringLiteral("BtnExitClick"), QStringLiteral("btnPhysicianSigClick"),
        QStringLiteral("RzComboBox1Change"), QStringLiteral("RzComboBox1CloseUp"),
        QStringLiteral("RzToolButton1Click"), QStringLiteral("txtSearchKeyPress"), QStringLiteral("PageformChange"),
        QStringLiteral("tblMNLOCAfterInsert"),
        // Page entry and exit
        QStringLiteral("Page1Show"), QStringLiteral("Page2Show"), QStringLiteral("Page3Show"),
        QStringLiteral("Page4Show"), QStringLiteral("Page5Show"), QStringLiteral("Page6Show"),
        QStringLiteral("Page7Show"), QStringLiteral("Page8Show"), QStringLiteral("Page9Show"),
        QStringLiteral("Page10Show"), QStringLiteral("Page11Show"), QStringLiteral("Page13Show"),
        QStringLiteral("Page14Show"), QStringLiteral("Page15Show"), QStringLiteral("Page16Show"),
        QStringLiteral("Page17Show"), QStringLiteral("Page18Show"), QStringLiteral("Page19Show"),
        QStringLiteral("Page21Show"), QStringLiteral("Page22Show"), QStringLiteral("Page23Show"),
        QStringLiteral("Page24Show"), QStringLiteral("Page25Show"), QStringLiteral("Page27Show"),
        QStringLiteral("Page28Show"), QStringLiteral("Page29Show"), QStringLiteral("Page30Show"),
        QStringLiteral("Page31Show"), QStringLiteral("Page32Show"), QStringLiteral("Page33Show"),
        QStringLiteral("page26Show"), QStringLiteral("Page1Enter"), QStringLiteral("Page1Exit"),
        QStringLiteral("Page2Exit"), QStringLiteral("Page15Exit"), QStringLiteral("PanelPage2Enter"),
        QStringLiteral("Page29OnEnter"),
        // Page 1 identity
        QStringLiteral("JvDBMaskEdit1KeyPress"), QStringLiteral("JvDBMaskEdit1Exit"),
        QStringLiteral("JvDBMaskEdit2Change"), QStringLiteral("JvDBMaskEdit3KeyPress"),
        QStringLiteral("JvDBMaskEdit3Exit"), QStringLiteral("JvDBDatePickerEdit1Enter"),
        QStringLiteral("JvDBDatePickerEdit1Exit"), QStringLiteral("JvDBDatePickerEdit1ButtonClick"),
        QStringLiteral("DBEdit5Exit"),
        // Section A
        QStringLiteral("cmbA0310AChange"), QStringLiteral("cmbA0310AExit"), QStringLiteral("chkA1000FExit"),
        QStringLiteral("cmbA1100AChange"), QStringLiteral("chkA1550AClick"), QStringLiteral("chkA1550ZClick"),
        // Sections B and C
        QStringLiteral("edtB0100Change"), QStringLiteral("cmbB0100Exit"), QStringLiteral("chkB0799AClick"),
        QStringLiteral("chkB0799ZClick"), QStringLiteral("edtC0100Change"), QStringLiteral("cmbC0100Exit"),
        QStringLiteral("edtC0200_C0400CChange"), QStringLiteral("cmbC0500Change"), QStringLiteral("edtC0600Change"),
        QStringLiteral("chkC0900AClick"), QStringLiteral("chkC0900ZClick"),
        // Section D
        QStringLiteral("edtD0100Change"), QStringLiteral("cmbD0100Exit"), QStringLiteral("cmbD0200A1Change"),
        QStringLiteral("edtD0200A2_D0200I2Change"), QStringLiteral("cmbD0200i2Exit"), QStringLiteral("edtD0300Exit"),
        QStringLiteral("cmbD0500A1Change"), QStringLiteral("edtD0500I1Change"),
        QStringLiteral("edtD0500A2_D0500J2Change"), QStringLiteral("cmbd0500j2Exit"),
        // Sections E, G and H
        QStringLiteral("cmbE0200aChange"), QStringLiteral("cmbE0200BChange"), QStringLiteral("cmbE0200CChange"),
        QStringLiteral("cmbE0200CExit"), QStringLiteral("edtE0300Change"), QStringLiteral("chkE0100AClick"),
        QStringLiteral("chkE0100ZClick"), QStringLiteral("edtE0900Change"), QStringLiteral("chkG0600AClick"),
        QStringLiteral("chkG0600ZClick"), QStringLiteral("chkG0600ZExit"), QStringLiteral("chkH0100AClick"),
        QStringLiteral("chkH0100ZClick"),
        // Section I
        QStringLiteral("chkI0700Click"), QStringLiteral("chkI2900Click"), QStringLiteral("chkI5400Click"),
        QStringLiteral("chkI6500Click"), QStringLiteral("chkI7900Click"), QStringLiteral("chkI8000Click"),
        QStringLiteral("edtI8000ACODEChange"), QStringLiteral("edtI8000BCODEChange"),
        QStringLiteral("edtI8000CCODEChange"), QStringLiteral("edtI8000DCODEChange"),
        QStringLiteral("edtI8000ECODEChange"), QStringLiteral("edtI8000FCODEChange"),
        QStringLiteral("edtI8000GCODEChange"), QStringLiteral("edtI8000HCODEChange"),
        QStringLiteral("edtI8000ICODEChange"), QStringLiteral("edtI8000JCODEChange"),
        QStringLiteral("edtI8000ACODEClick"), QStringLiteral("edtI8000BCODEClick"),
        QStringLiteral("edtI8000CCODEClick"), QStringLiteral("edtI8000DCODEClick"),
        QStringLiteral("edtI8000ECODEClick"), QStringLiteral("edtI8000FCODEClick"),
        QStringLiteral("edtI8000GCODEClick"), QStringLiteral("edtI8000HCODEClick"),
        QStringLiteral("edtI8000ICODEClick"), QStringLiteral("edtI8000JCODEClick"),
        QStringLiteral("edtI8000CODEButtonClick"),
        // Section J
        QStringLiteral("edtJ0200Change"), QStringLiteral("cmbJ0200Exit"), QStringLiteral("cmbJ0100CExit"),
        QStringLiteral("edtJ0300Change"), QStringLiteral("edtJ0600AChange"), QStringLiteral("edtJ0600BChange"),
        QStringLiteral("cmbJ0600AExit"), QStringLiteral("edtJ0700Change"), QStringLiteral("chkJ0800AClick"),
        QStringLiteral("chkJ0800ZClick"), QStringLiteral("chkJ1100AClick"), QStringLiteral("chkJ1100ZClick"),
        QStringLiteral("chkJ1550AClick"), QStringLiteral("chkJ1550ZClick"), QStringLiteral("edtJ1700AChange"),
        QStringLiteral("edtJ1700BChange"), QStringLiteral("edtJ1700CChange"),
        // Sections K, L, M and N
        QStringLiteral("Edit1Exit"), QStringLiteral("chkK0100AClick"), QStringLiteral("chkK0100ZClick"),
        QStringLiteral("chkK0510AClick"), QStringLiteral("chkK0510BClick"), QStringLiteral("chkK0510CClick"),
        QStringLiteral("chkK0510ZClick"), QStringLiteral("chkL0200AClick"), QStringLiteral("L0200ZClick"),
        QStringLiteral("chkM0100AClick"), QStringLiteral("chkM0100ZClick"), QStringLiteral("edtM0210Change"),
        QStringLiteral("cmbM0210Exit"), QStringLiteral("chkM1040AClick"), QStringLiteral("chkM1040ZClick"),
        QStringLiteral("chkM1200AClick"), QStringLiteral("chkM1200ZClick"), QStringLiteral("edtN0300Change"),
        // Section O
        QStringLiteral("chkO0100AClick"), QStringLiteral("chkO0100ZClick"), QStringLiteral("edtO0400A1Change"),
        QStringLiteral("edtO0400A2Change"), QStringLiteral("edtO0400A3Change"), QStringLiteral("edtO0400B1Change"),
        QStringLiteral("edtO0400B2Change"), QStringLiteral("edtO0400B3Change"), QStringLiteral("edtO0400C1Change"),
        QStringLiteral("edtO0400C2Change"), QStringLiteral("edtO0400C3Change"),
        QStringLiteral("edtO0400AChange"), QStringLiteral("edtO0400BChange"), QStringLiteral("edtO0400CChange"),
        QStringLiteral("cmbo0400a4Enter"), QStringLiteral("cmbo0400a4Exit"), QStringLiteral("cmbO0400B4Exit"),
        QStringLiteral("cmbO0400C4Exit"), QStringLiteral("chkO0400A6chkClick"), QStringLiteral("chkO0400B6chkClick"),
        QStringLiteral("chkO0400C6chkClick"), QStringLiteral("edtO0400B3Exit"), QStringLiteral("edtO0400D1Change"),
        QStringLiteral("edtO0400E1Change"), QStringLiteral("edtO0400F1Change"), QStringLiteral("edtO0400F1Exit"),
        // Sections P, Q and Z
        QStringLiteral("cmbQ0100CExit"),
        // Section S, page 30
        QStringLiteral("DBEdit3Change"), QStringLiteral("edtS5FChange"), QStringLiteral("edtS1FKeyPress"),
        QStringLiteral("DBEdit4Exit"), QStringLiteral("edtS1FExit"), QStringLiteral("cmbS2CChange"),
        QStringLiteral("edtS2GKeyDown"), QStringLiteral("edtS2GExit"), QStringLiteral("ComboBox1Select"),
        QStringLiteral("ComboBox1Exit"), QStringLiteral("edtS5KChange"), QStringLiteral("edtS5LChange"),
        // Section S, pages 31 and 33
        QStringLiteral("edtS6HChange"), QStringLiteral("cmbS6EKeyPress"), QStringLiteral("cmbS6GChange"),
        QStringLiteral("cmbS7AChange"), QStringLiteral("cmbS7BChange"), QStringLiteral("edtS7CKeyPress"),
        QStringLiteral("edtS7CChange"), QStringLiteral("edtS7CExit"), QStringLiteral("edtS7EChange"),
        QStringLiteral("edtS7JKeyPress"), QStringLiteral("edtS7JExit"), QStringLiteral("memS10KeyUp"),
        QStringLiteral("memS10Exit"), QStringLiteral("cmbS11AChange"), QStringLiteral("cmbS11BChange"),
        QStringLiteral("cmbS11CChange"), QStringLiteral("cmbS11DChange"), QStringLiteral("edtS12FExit"),
        QStringLiteral("edtS12GKeyPress"), QStringLiteral("edtS12GExit"),
        // Medication rows
        QStringLiteral("MedicationsButtonClick"), QStringLiteral("cmbS92MED1MouseWheel"),
        QStringLiteral("edtS94MED1KeyPress"), QStringLiteral("edtS91MED1Change"), QStringLiteral("edtS91MED2Change"),
        QStringLiteral("edtS91MED3Change"), QStringLiteral("edtS91MED4Change"), QStringLiteral("edtS91MED5Change"),
        QStringLiteral("edtS91MED6Change"), QStringLiteral("edtS91MED7Change"), QStringLiteral("edtS91MED8Change"),
        QStringLiteral("edtS91MED9Change"), QStringLiteral("edtS91MED10Change"), QStringLiteral("edtS91MED11Change"),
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
        QStringLiteral("edtS94MED10Change"), QStringLiteral("edtS94MED11Change"), QStringLiteral("edtS94MED12Change"),
        QStringLiteral("edtS94MED13Change"), QStringLiteral("edtS94MED14Change"), QStringLiteral("edtS94MED15Change"), QStringLiteral("edtS94MED16Change"),
        QStringLiteral("edtS94MED17Change"), QStringLiteral("edtS94MED18Change"),
        QStringLiteral("edtS94MED19Change"), QStringLiteral("edtS94MED20Change")
    };
    // Returning the static object itself matters to contains(), which calls all() twice in one
    // expression, once for the begin and once for the end iterator. Both must belong to the same
    // list to form a valid range. A function that built a fresh list on each call would pair
    // iterators of two unrelated lists. The const in the return type keeps callers from adding
    // names through the reference, which the set in contains() would not notice once it is built.
    return handlers;
}

// Looks the name up by hash, so the cost does not grow with the length of the list. "Page25Show"
// gives true; "Page26Show" gives false because the entry begins with a small p, and "Page12Show"
// gives false because there is no such entry. Blanks around a name are not trimmed, and an empty
// name gives false since no entry is empty. LayoutElement::fromJson accepts any non-empty handler
// name, so an unlisted one passes parsing and is told apart only by a check against this list.
// True means the name is listed, not that it suits a particular event or control.
bool contains(const QString& handler)
{
    // Filled on the first call from the complete list; later calls only do the lookup. The set is
    // a snapshot, which is enough because the list is const and does not change after it is built;
    // a list that grew at run time would leave the set behind. The set holds its own QString
    // values rather than iterators into the list, and names entered twice collapse into one. It
    // has no useful order, so code that needs the grouped order has to walk all() instead.
    static const QSet<QString> names(all().cbegin(), all().cend());
    return names.contains(handler);
}

}  // namespace KnownHandlers

/*
 * Supplies the engine's user-visible texts as stateless inline functions that can be called in any
 * order. Each returns a QString built by QStringLiteral, whose character data is laid out at
 * compile time, so a call does not allocate or convert the text. Being inline, the functions can
 * be included in several translation units without clashing definitions. The texts do not pass
 * through tr(), so installing a Qt translator leaves them unchanged.
 */
#pragma once

// The texts of the print engine: the string table 1001-1013 of the windows
// and the fixed messages, word for word
// (typos included: they are the program's texts).

#include <QString>

namespace PrintStrings {

// String table.
inline QString previewCaption() { return QStringLiteral("Print Preview"); }            // 1001
inline QString cancel() { return QStringLiteral("Cancel"); }                           // 1002
// In a Qt button text the ampersand is not shown but makes the next letter the Alt shortcut, here
// Alt+C.
inline QString close() { return QStringLiteral("&Close"); }                            // 1003
inline QString closeHint() { return QStringLiteral("close preview"); }                 // 1004
inline QString print() { return QStringLiteral("&Print"); }                            // 1005
inline QString printHint() { return QStringLiteral("print document"); }                // 1006
inline QString zoom() { return QStringLiteral("ZOOM"); }                               // 1007
inline QString firstPageHint() { return QStringLiteral("first page"); }                // 1008
inline QString previousPageHint() { return QStringLiteral("previous page"); }          // 1009
inline QString nextPageHint() { return QStringLiteral("next page"); }                  // 1010
inline QString lastPageHint() { return QStringLiteral("last page"); }                  // 1011
inline QString printingReport() { return QStringLiteral("Printing Report......."); }   // 1012
inline QString preparingReport() { return QStringLiteral("Preparing Report......."); } // 1013

// Messages of the print object.
inline QString noPrinters() { return QStringLiteral("There are no printers installed."); }
inline QString abortPrinting() { return QStringLiteral("Abort printing?"); }
inline QString errorCompletingLastPage() { return QStringLiteral("Error in completing last page."); }
inline QString errorPreparingFinalReport() { return QStringLiteral("Error preparing final report."); }
inline QString errorShowingFinalReport() { return QStringLiteral("Error showing/printing final report."); }
inline QString errorCleaningUp() { return QStringLiteral("Error cleaning up report pages."); }
inline QString pageNumberFormatting() { return QStringLiteral("Error in page number formatting."); }
inline QString notEnoughMemoryForGraphic() { return QStringLiteral("Not enough memory for graphic."); }
// A prefix: the closing colon and space belong to the text, so a detail can be appended directly.
inline QString errorInGraphic() { return QStringLiteral("Error in TMWGrphic: "); }
// Incomplete without the upper limit; the trailing space separates it from the number to be
// appended.
inline QString columnRange() { return QStringLiteral("Column value must be between 1 and "); }

}  // namespace PrintStrings

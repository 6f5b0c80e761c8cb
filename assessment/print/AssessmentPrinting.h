#pragma once

class TFormLOC30;

// Printing of the assessment window: its Print Preview and Print buttons and
// the physician signature sheet it opens.
namespace AssessmentPrinting {

inline constexpr const char* PrintingCaption = "Printing....Please wait.";

// Registers the window's print handlers and the physician sheet launcher.
void registerHandlers(TFormLOC30& window);

}  // namespace AssessmentPrinting

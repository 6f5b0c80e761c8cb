#pragma once

class TFormLOC30;

// The assessment window's print buttons and the physician signature sheet it opens.
namespace AssessmentPrintHandlers {

void registerHandlers(TFormLOC30& window);

}  // namespace AssessmentPrintHandlers

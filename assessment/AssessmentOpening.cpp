/*
 * Keeps the one function that shows an assessment window: setOpener() stores or replaces it,
 * open() forwards to it and throws while none is stored.
 */
#include "assessment/AssessmentOpening.h"

#include <stdexcept>

namespace AssessmentOpening {
namespace {
Opener& installed()
{
    static Opener opener;
    return opener;
}
}

void setOpener(Opener opener) { installed() = std::move(opener); }

void open(const OpenContext& context, QWidget* parent)
{
    if (!installed())
        throw std::runtime_error("The assessment window cannot be opened in this program.");
    installed()(context, parent);
}
}  // namespace AssessmentOpening

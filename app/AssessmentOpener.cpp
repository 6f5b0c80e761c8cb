/*
 * Registers a callback that holds the session by reference, so the session must outlive it.
 */
#include "app/AssessmentOpener.h"

#include "assessment/frmloc30.h"
#include "assessment/AssessmentOpening.h"

void installAssessmentOpener(Session& session)
{
    AssessmentOpening::setOpener([&session](const OpenContext& context, QWidget* parent) {
        TFormLOC30::openModal(session, context, parent);
    });
}

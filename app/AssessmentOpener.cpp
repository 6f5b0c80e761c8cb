#include "app/AssessmentOpener.h"

#include "app/frmtendrel.h"
#include "assessment/frmloc30.h"
#include "assessment/AssessmentOpening.h"

#include <QScopeGuard>

void installAssessmentOpener()
{
    AssessmentOpening::setOpener([](const OpenContext& context, QWidget* parent) {
        if (Tendrel)
            Tendrel->isNew = context.mode == OpenMode::New;
        const auto clearFlag = qScopeGuard([] {
            if (Tendrel)
                Tendrel->isNew = false;
        });
        TFormLOC30::openModal(context, parent);
    });
}

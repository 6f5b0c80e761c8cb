#include "assessment/print/AssessmentPrinting.h"

#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/frmloc30.h"
#include "assessment/layout/LayoutLoader.h"
#include "assessment/print/ControlDescriber.h"
#include "assessment/print/FormPrintJob.h"
#include "assessment/print/FormRenderer.h"
#include "assessment/print/WindowPrinting.h"
#include "assessment/window/FrameRules.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"

#include <QLabel>

namespace {

// Every control of the window in the order the layout creates them.
QList<QWidget*> controlsInCreationOrder(const TFormLOC30& window)
{
    QList<QWidget*> controls;
    for (const PageLayout& layout : LayoutLoader::loadWindow()) {
        for (const LayoutElement& e : layout.elements()) {
            if (QWidget* w = window.control(e.name))
                controls.append(w);
        }
    }
    return controls;
}

void printAndReturnToFirstPage(TFormLOC30& window, bool preview)
{
    window.printForm(window, preview);
    window.Pageform->setActivePage(0);
    window.lblpageno->setText(FrameRules::pageLabel(1));
}

void openPhysicianSheet(TFormLOC30& window)
{
    if (!formLOC30PhysicianSig)
        formLOC30PhysicianSig = new TformLOC30PhysicianSig(nullptr);
    TformLOC30PhysicianSig* sheet = formLOC30PhysicianSig;
    sheet->formid = window.tblMNLOC30->field(QStringLiteral("FORMID"))->asText();
    sheet->clntnumber = window.tblMNLOC30->field(QStringLiteral("CLNTNUMBER"))->asText();
    sheet->exec();
}

}  // namespace

void TFormLOC30::printForm(TFormLOC30& form, bool previewReport)
{
    FormPrintJob job;
    if (!job.begin())
        return;  // the print object has said why
    {
        WindowPrinting::Screen screen(form.pnlPrinting, QString::fromLatin1(AssessmentPrinting::PrintingCaption));
        const ControlDescriber describer(controlsInCreationOrder(form));
        WindowPrinting::FontCanvas canvas(form.font());
        FormRenderer renderer(job.sink(), canvas.canvas());
        const QList<QWidget*> panels = form.layout().pagePanels();
        for (int j = 0; j < FrameRules::PageCount; ++j) {
            // The window turns its pages as it prints them.
            form.Pageform->setActivePage(j);
            screen.showProgress();
            if (j > 0)
                job.sink().NewPage();
            const QWidget* panel = panels.value(j);
            if (!panel)
                continue;
            renderer.drawPage(describer.describeChildren(panel));
        }
        screen.endWalk();
        job.finish(previewReport);
    }
}

void AssessmentPrinting::registerHandlers(TFormLOC30& window)
{
    HandlerRegistry& handlers = window.handlers();
    handlers.add(QStringLiteral("BtnPrintPreviewClick"), [&window] { printAndReturnToFirstPage(window, true); });
    handlers.add(QStringLiteral("BtnPrintClick"), [&window] { printAndReturnToFirstPage(window, false); });
    handlers.add(QStringLiteral("btnPhysicianSigClick"), [&window] { openPhysicianSheet(window); });
}

/*
 * Connects the assessment window's print and signature buttons, by handler name, to functions that
 * work on that window. Printing gathers the controls, page panels, font and client name into one
 * Pages value, hands it over with a callback that turns the pages, and then returns the window to
 * its first page. The handlers hold the window by reference, so they must not run after it is
 * gone.
 */
#include "assessment/AssessmentPrintHandlers.h"

#include "assessment/frmLOC30PhyscianSig.h"
#include "assessment/frmloc30.h"
#include "assessment/layout/LayoutLoader.h"
#include "assessment/print/AssessmentPrinting.h"
#include "assessment/window/FrameRules.h"
#include "platform/controls/PageControl.h"
#include "platform/data/Table.h"
#include "platform/ui/ErrorGuard.h"

#include <QLabel>

namespace {

// Every control of the window in the order the layout creates them.
QList<QWidget*> controlsInCreationOrder(const TFormLOC30& window)
{
    QList<QWidget*> controls;
    for (const PageLayout& layout : LayoutLoader::loadWindow()) {
        for (const LayoutElement& e : layout.elements()) {
            // An element for which the window has no control is skipped, so the list never holds a
            // null.
            if (QWidget* w = window.control(e.name))
                controls.append(w);
        }
    }
    return controls;
}

QString clientName(const TFormLOC30& window)
{
    auto text = [&window](const char* column) { return window.tblMNLOC30->field(QString::fromLatin1(column))->asText().trimmed(); };
    // simplified() removes the space left over when either column is empty.
    return QStringLiteral("%1 %2").arg(text("A0500C"), text("A0500A")).simplified();
}

void printAndReturnToFirstPage(TFormLOC30& window, bool preview)
{
    // The walk shows every page, and each page's rules may save: a save that
    // fails (on a full disk) is told once, not page by page.
    const ToldOnce once;
    window.printForm(window, preview);
    window.Pageform->setActivePage(0);
    // Page indexes start at 0, the label's page numbers at 1.
    window.lblpageno->setText(FrameRules::pageLabel(1));
}

void openPhysicianSheet(TFormLOC30& window)
{
    // The sheet has no parent and is kept for later openings, so both keys are set again each time
    // before exec().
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
    AssessmentPrinting::Pages pages;
    pages.controls = controlsInCreationOrder(form);
    const QList<QWidget*> panels = form.layout().pagePanels();
    // value() gives null for a missing panel, so index j still means page j.
    for (int j = 0; j < FrameRules::PageCount; ++j)
        pages.panels.append(panels.value(j));
    pages.printingPanel = form.pnlPrinting;
    pages.font = form.font();
    pages.client = clientName(form);
    pages.showPage = [&form](int j) { form.Pageform->setActivePage(j); };
    AssessmentPrinting::print(pages, previewReport);
}

void AssessmentPrintHandlers::registerHandlers(TFormLOC30& window)
{
    HandlerRegistry& handlers = window.handlers();
    handlers.add(QStringLiteral("BtnPrintPreviewClick"), [&window] { printAndReturnToFirstPage(window, true); });
    handlers.add(QStringLiteral("BtnPrintClick"), [&window] { printAndReturnToFirstPage(window, false); });
    handlers.add(QStringLiteral("btnPhysicianSigClick"), [&window] { openPhysicianSheet(window); });
}

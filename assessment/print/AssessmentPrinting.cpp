/*
 * Starts a print job, then turns the window to each page, describes the controls of its panel and
 * draws them through one renderer into the job. The window shows its progress from the first page
 * until the walk ends, and only then is the job finished as a print or a preview.
 */
#include "assessment/print/AssessmentPrinting.h"

#include "assessment/print/ControlDescriber.h"
#include "assessment/print/FormPrintJob.h"
#include "assessment/print/FormRenderer.h"
#include "assessment/print/WindowPrinting.h"

#include <QLabel>

namespace AssessmentPrinting {

QString jobTitle(const QString& client)
{
    return QStringLiteral("MN LOC 3.0 assessment %1").arg(client).trimmed();
}

void print(const Pages& pages, bool preview)
{
    FormPrintJob job;
    if (!job.begin(jobTitle(pages.client)))
        return;  // the print object has said why
    WindowPrinting::Screen screen(pages.printingPanel, QString::fromLatin1(PrintingCaption));
    const ControlDescriber describer(pages.controls);
    WindowPrinting::FontCanvas canvas(pages.font);
    FormRenderer renderer(job.sink(), canvas.canvas());
    for (int j = 0; j < pages.panels.size(); ++j) {
        if (pages.showPage)
            pages.showPage(j);
        screen.showProgress();
        // The break comes before every page but the first, so a null panel still takes up its
        // page.
        if (j > 0)
            job.sink().NewPage();
        if (const QWidget* panel = pages.panels.at(j))
            renderer.drawPage(describer.describeChildren(panel));
    }
    screen.endWalk();
    job.finish(preview);
}

}  // namespace AssessmentPrinting

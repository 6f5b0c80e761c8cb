#pragma once

// Printing of the assessment's pages: the 33 page panels walked in order and
// drawn where they stand, while the window shows that it is printing. It
// knows the window only through what it hands over here.

#include <QFont>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace AssessmentPrinting {

inline constexpr const char* PrintingCaption = "Printing....Please wait.";

// What a print of the pages needs of the window.
struct Pages {
    QList<QWidget*> controls;  // every control of the window, in creation order
    QList<QWidget*> panels;    // the page panels, page 1 first
    QLabel* printingPanel = nullptr;
    QFont font;                // measures memo lines
    QString client;            // names the job: "Last First"
    std::function<void(int)> showPage;
};

// The title of the job, and of the PDF file it may become.
QString jobTitle(const QString& client);

// Prints or previews the pages; the window turns its pages as they are printed.
void print(const Pages& pages, bool preview);

}  // namespace AssessmentPrinting

#pragma once

// One print job of a form renderer: a print object set up to take a window's
// pages at their pixel positions (no margins, no page numbers printed), then
// handed to the preview or the printer. Whatever the user or the printer
// does, the caller learns whether the form reached the printer.

#include "assessment/print/PrintObjectSink.h"

#include <memory>

class TMWPrintObject;

class FormPrintJob {
public:
    FormPrintJob();
    ~FormPrintJob();
    FormPrintJob(const FormPrintJob&) = delete;
    FormPrintJob& operator=(const FormPrintJob&) = delete;

    // Opens the document; false (the print object has said why) when none can
    // be opened. The title names the job and the PDF file it may become:
    // what is printed and for whom.
    bool begin(const QString& title);
    PrintSink& sink() { return m_sink; }
    TMWPrintObject& printObject() { return *m_po; }

    // Shows the document in the preview or prints it. A print that did not
    // start (the print dialog cancelled) is told to the user; an error of the
    // printer is reported by the print object.
    void finish(bool preview);

    static QString notPrintedMessage() { return QStringLiteral("The form was not printed."); }

private:
    std::unique_ptr<TMWPrintObject> m_po;
    PrintObjectSink m_sink;
    bool m_printStarted = false;
};

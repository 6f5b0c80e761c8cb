#pragma once

// The seams between the widget-free print engine and its windows:
// the progress window, the preview window and the page-range print dialog.
// The windows (library print_windows) implement PrintUi; the program installs
// them with PrintWindows::install. Without them the engine shows no window and
// prints without a dialog. Tests install fakes.

#include "print/PrintTypes.h"

#include <QString>

#include <functional>
#include <memory>

class PrinterBackend;
class PreviewModel;
class TMWPrintObject;

// The progress window (TPrintBarForm).
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setColors(Color panel, Color text) = 0;
    virtual void setCancelVisible(bool visible) = 0;
    virtual void setCaption(const QString& text) = 0;
    virtual void setCancelCaption(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual int maximum() const = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // The window calls this when Cancel is pressed; the print object sets it
    // to its OnCancelPrint.
    std::function<void()> onCancel;
};

// The preview window (TPreviewForm). Its page image, page numbers and texts
// are the engine's PreviewModel; the window shows them and asks the print
// object to replay pages onto the model's image.
class PreviewView {
public:
    virtual ~PreviewView() = default;
    // Shows the window modally at the zoom step; returns when it closes.
    virtual void showModal(Percentages startZoom) = 0;
    virtual void close() = 0;
    virtual void disablePrintButton() = 0;
};

// The page-range print dialog (SetPrintOptions).
struct PrintDialogRequest {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
    bool allPages = true;  // set by the dialog: the whole document
};

class PrintUi {
public:
    virtual ~PrintUi() = default;
    virtual std::unique_ptr<ProgressView> createProgressView() = 0;
    virtual std::unique_ptr<PreviewView> createPreviewView(TMWPrintObject& printObject, PreviewModel& model) = 0;
    // Shows the dialog for the back-end's printer (which it may change: printer,
    // paper, orientation); true when the user confirms.
    virtual bool execPrintDialog(PrinterBackend& backend, PrintDialogRequest& request) = 0;
};

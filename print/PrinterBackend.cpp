/*
 * Holds two process-wide raw pointers, one to the printer back-end and one to the print windows;
 * each setter returns the pointer it replaces, so a caller can put it back later.
 */
#include "print/PrinterBackend.h"

#include <stdexcept>

namespace PrintEnvironment {
namespace {
PrinterBackend* g_backend = nullptr;
PrintUi* g_ui = nullptr;
}  // namespace

PrinterBackend& backend()
{
    if (!g_backend)
        throw std::logic_error("No printer back-end is installed.");
    return *g_backend;
}

PrinterBackend* setBackend(PrinterBackend* backend)
{
    PrinterBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

PrintUi* ui()
{
    return g_ui;
}

PrintUi* setUi(PrintUi* ui)
{
    PrintUi* previous = g_ui;
    g_ui = ui;
    return previous;
}

}  // namespace PrintEnvironment

/*
 * Holds a window still while its pages are walked for printing, and supplies a canvas that
 * measures text without a window. Screen filters the application's events from its construction
 * until endWalk or its destructor.
 */
#include "assessment/print/WindowPrinting.h"

#include "assessment/print/ControlDescriber.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace WindowPrinting {

Screen::Screen(QLabel* panel, const QString& caption)
    : m_panel(panel)
    , m_window(panel ? panel->window() : nullptr)
{
    // The filter must be in place before showProgress pumps the event queue, or waiting clicks and
    // keys would reach the window.
    qApp->installEventFilter(this);
    m_blocking = true;
    if (m_panel) {
        m_previousCaption = m_panel->text();
        m_panel->setText(caption);
        m_panel->raise();
        m_panel->show();
    }
    showProgress();
    m_cursor = std::make_unique<BusyCursor>();
}

Screen::~Screen()
{
    // Harmless after an earlier endWalk: the cursor is already gone and m_blocking is false.
    endWalk();
    if (m_panel) {
        m_panel->hide();
        m_panel->setText(m_previousCaption);
    }
}

void Screen::showProgress()
{
    QCoreApplication::processEvents();
}

void Screen::endWalk()
{
    m_cursor.reset();
    if (m_blocking) {
        qApp->removeEventFilter(this);
        m_blocking = false;
    }
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || !watched->isWidgetType())
        return false;
    // Nor may the window be closed under the walk.
    if (event->type() == QEvent::Close && watched == m_window) {
        event->ignore();
        return true;
    }
    // Only input to widgets of this window is dropped; a dialog is a window of its own and keeps
    // its input.
    return isUserInput(event->type()) && static_cast<QWidget*>(watched)->window() == m_window;
}

// One pixel is enough, as the canvas serves to measure, not to draw.
FontCanvas::FontCanvas(const QFont& font)
    : m_image(1, 1, QImage::Format_RGB32)
    , m_canvas(&m_image, &m_image)
{
    m_canvas.font = ControlDescriber::fontSpec(font);
    m_canvas.fontPixelsPerInch = 96;
}

}  // namespace WindowPrinting

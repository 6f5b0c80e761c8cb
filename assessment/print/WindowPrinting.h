#pragma once

// What a window does around printing itself.

#include "print/Canvas.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BusyCursor;
class QFont;
class QLabel;
class QWidget;

namespace WindowPrinting {

// While a window walks its pages: the waiting panel shows over the pages
// with its caption, the hourglass is on and the user's input to the window
// is dropped (the window cannot be closed either). Every way out hides the panel and restores the cursor and the
// input, also when printing fails.
class Screen : public QObject {
public:
    Screen(QLabel* panel, const QString& caption);
    ~Screen() override;

    // Lets the window paint what changed (its turned page); input is dropped.
    void showProgress();
    // The walk is over: cursor and input come back (the preview needs them);
    // the panel stays until the job ends.
    void endWalk();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLabel> m_panel;
    QPointer<QWidget> m_window;
    QString m_previousCaption;
    std::unique_ptr<BusyCursor> m_cursor;
    bool m_blocking = false;
};

// A canvas that measures text with a window's font, as the window's own canvas does.
class FontCanvas {
public:
    explicit FontCanvas(const QFont& font);
    Canvas& canvas() { return m_canvas; }

private:
    QImage m_image;
    PainterCanvas m_canvas;
};

}  // namespace WindowPrinting

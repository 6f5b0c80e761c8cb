#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// A shown window with the frame the window manager put around it. Until the
// window manager has told its frame, Qt answers a frame of one pixel at the
// window's corner: the window alone is all that is known then.
QRect framed(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

// The frame around a shown window.
QMargins frameOf(const QWidget* shown)
{
    const QRect frame = framed(shown);
    const QRect inner = shown->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The frame the window manager puts around a window: its own once it has
// one, before that as the one around the opener (or another window on
// screen); none for a window without a frame, and none to measure before
// anything is on screen.
QMargins frameMargins(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (window->isVisible() && window->frameGeometry() != window->geometry())
        return frameOf(window);
    if (const QWidget* opener = openerOf(window))
        return frameOf(opener);
    // Without an opener, any framed window on screen shows the frame the window manager draws.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown != window && shown->isVisible() && shown->frameGeometry() != shown->geometry())
            return frameOf(shown);
    }
    return {};
}

// A start on one axis that keeps a stretch of `size` within [low, high); as it
// is when the stretch is longer than that.
int within(int start, int size, int low, int high)
{
    return size <= high - low ? std::clamp(start, low, high - size) : start;
}

// The frame moved as little as it takes to lie whole in the free area, where it can.
QRect inside(QRect frame, const QRect& free)
{
    frame.moveLeft(within(frame.left(), frame.width(), free.left(), free.right() + 1));
    frame.moveTop(within(frame.top(), frame.height(), free.top(), free.bottom() + 1));
    return frame;
}

// Moves a window's frame to a point. Until the window manager has told the
// frame of a window it is about to show, Qt places the window itself there
// (on X11), and a window manager that keeps no tool window on the screen puts
// the title bar above it: the window goes below the point by the frame it
// will get.
void moveFrameTo(QWidget* window, const QPoint& frameTopLeft)
{
    if (window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() == window->geometry()) {
        const QMargins frame = frameMargins(window);
        window->move(frameTopLeft + QPoint(frame.left(), frame.top()));
    } else {
        window->move(frameTopLeft);
    }
}

// Where a window of this size goes: over the window it is opened from (the
// middle of the free area without one), as far as it can, whole inside the free area.
QPoint overOpener(const QWidget* window, const QSize& size, const QRect& free)
{
    QRect placed(QPoint(), size.grownBy(frameMargins(window)));
    const QWidget* opener = openerOf(window);
    placed.moveCenter(opener ? framed(opener).center() : free.center());
    return inside(placed, free).topLeft();
}

// Sizes a window whose content scrolls each time it shows, before it is placed.
class ScreenFit final : public QObject {
public:
    ScreenFit(QWidget* window, QScrollArea* scroll, const QSize& designed, bool fixed)
        : QObject(window)
        , m_window(window)
        , m_scroll(scroll)
        , m_designed(designed)
        , m_fixed(fixed)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            fit();
        return false;
    }

private:
    void fit()
    {
        const QScreen* screen = openingScreen(m_window);
        if (!screen)
            return;
        const QRect free = screen->availableGeometry();
        const QSize room = sizeOnScreen(m_window, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QSize size = m_designed.boundedTo(room);
        // A scroll bar takes room from the other side, which grows by it where it can.
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        if (size.height() < m_designed.height())
            size.setWidth(qMin(m_designed.width() + bar, room.width()));
        if (size.width() < m_designed.width())
            size.setHeight(qMin(m_designed.height() + bar, room.height()));
        if (m_fixed)
            m_window->setFixedSize(size);
        else
            m_window->resize(size);
        if (size != m_designed)
            moveFrameTo(m_window, overOpener(m_window, size, free));
    }

    QWidget* m_window;
    QScrollArea* m_scroll;
    QSize m_designed;
    bool m_fixed;
};

// One axis of scrolledToShow: where a view of `length` starts to show [start, start + size).
int scrolledTo(int viewStart, int length, int start, int size, int margin)
{
    if (size > length)
        return start;
    const int room = std::min(margin, (length - size) / 2);
    if (start - room < viewStart)
        return start - room;
    if (start + size + room > viewStart + length)
        return start + size + room - length;
    return viewStart;
}

// The mark of a scroll area that brings each focused box of its content whole into view.
constexpr char kKeepsFocusedBoxInView[] = "keepsFocusedBoxInView";

// Scrolls a focused box whole into view in each marked scroll area around it,
// the innermost first. One for the program: a focus change looks up the
// box's own parents, however many areas its windows have.
class FocusedBoxInView final : public QObject {
public:
    static void start()
    {
        static QPointer<FocusedBoxInView> one;
        if (!one)
            one = new FocusedBoxInView;
    }

private:
    FocusedBoxInView()
        : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) { show(now); });
    }

    static void show(QWidget* focused)
    {
        if (!focused || QApplication::mouseButtons() != Qt::NoButton)
            return;
        // Up to the box's window, which may be a scroll area itself.
        for (QWidget* w = focused; !w->isWindow();) {
            w = w->parentWidget();
            auto* area = qobject_cast<QScrollArea*>(w);
            if (area && area->property(kKeepsFocusedBoxInView).toBool())
                scrollToShow(area, focused);
        }
    }

    // The focused widget is the whole box: Qt's boxes made of parts (a spin
    // box, a combo box) keep the focus themselves.
    static void scrollToShow(QScrollArea* area, QWidget* box)
    {
        QWidget* content = area->widget();
        if (!content || !content->isAncestorOf(box))
            return;
        // A margin shows that the box ends there, and its frame.
        constexpr int kMargin = 4;
        const QRect view(-content->pos(), area->viewport()->size());
        const QPoint start = scrolledToShow(QRect(box->mapTo(content, QPoint()), box->size()), view, kMargin);
        area->horizontalScrollBar()->setValue(start.x());
        area->verticalScrollBar()->setValue(start.y());
    }
};

// A widget through which the window's own background shows.
QWidget* transparentArea(const QString& name)
{
    auto* area = new QWidget;
    area->setObjectName(name);
    return area;
}

// A frameless scroll area over a widget, the window's own background showing
// through; what takes the focus inside it is scrolled into sight.
QScrollArea* scrollingArea(const QString& name, QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // Never a stop of its own: a click beside the controls leaves the focus where it is.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("#%1, #%1 > #qt_scrollarea_viewport, #%2 { background: transparent; }").arg(name, content->objectName()));
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

void centreWindow(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over && over->window()->isVisible())
        area = framed(over->window());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect frame = framed(window);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

const QWidget* openerOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget(); parent && parent->window()->isVisible())
        return parent->window();
    const QWidget* active = QApplication::activeWindow();
    return active && active != window && active->isVisible() ? active : nullptr;
}

QScreen* openingScreen(const QWidget* window)
{
    const QWidget* opener = openerOf(window);
    QScreen* screen = opener ? opener->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

QSize sizeOnScreen(const QWidget* window, const QSize& designed)
{
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return designed;
    const QSize room = screen->availableGeometry().marginsRemoved(frameMargins(window)).size();
    return designed.boundedTo(room);
}

void fitToScreen(QWidget* window, const QSize& designed)
{
    window->resize(designed);
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    if (sizeOnScreen(window, designed) != designed) {
        // Filling the free area of the opener's screen.
        window->move(free.topLeft());
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    if (openerOf(window))
        window->move(overOpener(window, designed, free));
}

void keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect frame(window->frameGeometry().topLeft(), window->size().grownBy(frameMargins(window)));
    const QRect placed = inside(frame, screen->availableGeometry());
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

void scrollWhenScreenIsSmaller(QWidget* window, const QList<QWidget*>& keptInView)
{
    const QSize designed = window->size();
    const bool fixed = window->minimumSize() == window->maximumSize();
    const auto explicitlyHidden = [](const QWidget* child) {
        return child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
    };
    // The band at the bottom that holds what stays in view, from a little above
    // its highest widget, or from where the content ends when that is lower:
    // the content, at its designed size, then shows whole above the band.
    constexpr int kBandGap = 6;
    int keptTop = designed.height();
    for (const QWidget* kept : keptInView)
        keptTop = std::min(keptTop, std::max(0, kept->geometry().top()));
    int contentBottom = 0;
    for (const QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A widget hidden now takes no room (the validation's list, when all is found).
        if (!child->isWindow() && !keptInView.contains(child) && !explicitlyHidden(child))
            contentBottom = std::max(contentBottom, child->geometry().bottom() + 1);
    }
    const int bandTop = keptInView.isEmpty() ? designed.height() : std::clamp(contentBottom, std::max(0, keptTop - kBandGap), keptTop);
    QWidget* content = transparentArea(QStringLiteral("content"));
    QWidget* band = transparentArea(QStringLiteral("keptInView"));
    // The window's own layout, and the widgets it places itself, move over as they are.
    const bool laidOut = window->layout() != nullptr;
    if (laidOut)
        content->setLayout(window->layout());
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        QRect geometry = child->geometry();
        const bool hidden = explicitlyHidden(child);
        if (keptInView.contains(child)) {
            child->setParent(band);
            geometry.translate(0, -bandTop);
        } else {
            child->setParent(content);
        }
        child->setGeometry(geometry);
        if (hidden)
            child->hide();
        else if (window->isVisible())
            child->show();
    }
    content->setFixedSize(designed.width(), laidOut ? designed.height() : std::max(bandTop, contentBottom));
    band->setFixedSize(designed.width(), designed.height() - bandTop);

    auto* frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    QScrollArea* scroll = scrollingArea(QStringLiteral("contentScroll"), content);
    keepFocusedBoxInView(scroll);
    frame->addWidget(scroll, 1);
    if (!keptInView.isEmpty()) {
        // The band scrolls sideways with the content and never up or down.
        QScrollArea* kept = scrollingArea(QStringLiteral("keptInViewScroll"), band);
        kept->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        kept->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        kept->setFixedHeight(band->height());
        QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, kept->horizontalScrollBar(), &QScrollBar::setValue);
        frame->addWidget(kept);
    } else {
        delete band;
    }
    if (fixed)
        window->setFixedSize(designed);
    new ScreenFit(window, scroll, designed, fixed);
}

QPoint scrolledToShow(const QRect& box, const QRect& view, int margin)
{
    return {scrolledTo(view.left(), view.width(), box.left(), box.width(), margin),
            scrolledTo(view.top(), view.height(), box.top(), box.height(), margin)};
}

void keepFocusedBoxInView(QScrollArea* area)
{
    area->setProperty(kKeepsFocusedBoxInView, true);
    FocusedBoxInView::start();
}

QPoint clearOf(const QRect& frame, const QRect& keepClear, const QRect& free)
{
    if (!frame.intersects(keepClear))
        return frame.topLeft();
    // A gap, so the frame's edge does not run along the area's.
    constexpr int kGap = 8;
    QRect below = frame;
    below.moveTop(keepClear.bottom() + 1 + kGap);
    QRect above = frame;
    above.moveBottom(keepClear.top() - 1 - kGap);
    QRect right = frame;
    right.moveLeft(keepClear.right() + 1 + kGap);
    QRect left = frame;
    left.moveRight(keepClear.left() - 1 - kGap);
    for (const QRect& beside : {below, above}) {
        QRect placed = beside;
        placed.moveLeft(within(beside.left(), beside.width(), free.left(), free.right() + 1));
        if (free.contains(placed))
            return placed.topLeft();
    }
    for (const QRect& beside : {right, left}) {
        QRect placed = beside;
        placed.moveTop(within(beside.top(), beside.height(), free.top(), free.bottom() + 1));
        if (free.contains(placed))
            return placed.topLeft();
    }
    // No side has room: whole in the free area all the same, where it lies
    // under as little of the area as it can, the sides in the same order.
    QPoint best = inside(below, free).topLeft();
    qint64 least = -1;
    for (const QRect& beside : {below, above, right, left}) {
        const QRect placed = inside(beside, free);
        const QRect covered = placed.intersected(keepClear);
        const qint64 under = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || under < least) {
            least = under;
            best = placed.topLeft();
        }
    }
    return best;
}

void placeClearOf(QWidget* window, const QRect& keepClear)
{
    const QScreen* screen = openingScreen(window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // move() places the frame, which the window manager adds as it does around the opener.
    QRect frame(QPoint(), window->size().grownBy(frameMargins(window)));
    const QWidget* opener = openerOf(window);
    frame.moveCenter(opener ? framed(opener).center() : free.center());
    window->move(clearOf(inside(frame, free), keepClear, free));
}

/*
 * Provides the widgets and the event hook that the layout builder needs beyond stock Qt: a drawn
 * shape that lets the mouse through, a combo box that reports its list closing, and a filter that
 * hands one widget's events to a function.
 */
#include "assessment/window/LayoutWidgets.h"

#include "platform/controls/ComboFont.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>

ShapeWidget::ShapeWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // One pixel thick, the shape is a line and is filled outright, in black if the pen shows.
    if (r.height() <= 1 || r.width() <= 1) {
        if (m_pen || m_brush.isValid())
            painter.fillRect(r, m_pen ? QColor(Qt::black) : m_brush);
        return;
    }
    painter.setPen(m_pen ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_brush.isValid() ? QBrush(m_brush) : QBrush(Qt::NoBrush));
    // A 1-pixel outline on a 100-wide rectangle covers 101 pixels; shrinking it by one keeps the
    // right and bottom edges visible.
    const QRect inside = m_pen ? r.adjusted(0, 0, -1, -1) : r;
    if (m_form == Form::Ellipse) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(inside);
    } else {
        painter.drawRect(inside);
    }
}

void PopupComboBox::showPopup()
{
    giveListTheBoxFont(this);
    // The list is as wide as its widest entry, however narrow the box: no entry is cut short.
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

void PopupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}

EventHook::EventHook(QWidget* widget, Filter filter)
    : QObject(widget)
    , m_filter(std::move(filter))
{
    widget->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    // True from the filter stops the event from reaching the widget.
    if (watched == parent())
        return m_filter(event);
    return false;
}

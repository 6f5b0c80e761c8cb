#include "platform/controls/EntryNotice.h"

#include <QEvent>
#include <QScreen>

EntryNotice::EntryNotice(QWidget* box)
    // A window of its own that the window system passes every click through
    // (an empty input shape on X11): what it covers is clicked as if it were
    // not there. Qt's own transparency only steers clicks inside a window.
    // On top from the start, as X11 has a tool tip anyway: else Qt makes the
    // X window anew as it shows, and the new one takes clicks. Qt leaves every
    // tool tip unmanaged on X11 by itself.
    : QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                      | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    , m_box(box)
{
    setObjectName(QStringLiteral("entryNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Dark on light yellow in a thin frame, as a tool tip reads, whatever the
    // window's style; frame and margin are the label's own, so its size counts them.
    setStyleSheet(QStringLiteral("QLabel#entryNotice { background: #fffbe6; color: #1a1a1a; }"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setMargin(5);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    box->installEventFilter(this);
}

void EntryNotice::show(QWidget* box, const QString& words)
{
    EntryNotice* notice = box->findChild<EntryNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new EntryNotice(box);
    notice->setText(words);
    // On one line when it fits; a long one wraps at a width still read at a glance.
    const int border = 2 * (notice->frameWidth() + notice->margin()) + 2;
    const int width = qMin(notice->fontMetrics().horizontalAdvance(words) + border, 460);
    notice->resize(width, notice->heightForWidth(width));
    notice->place();
    notice->QWidget::show();
    notice->raise();
    notice->m_timer.start(kShownMs);
}

EntryNotice* EntryNotice::shownFor(const QWidget* box)
{
    EntryNotice* notice = box->findChild<EntryNotice*>(QString(), Qt::FindDirectChildrenOnly);
    return notice && notice->isVisible() ? notice : nullptr;
}

void EntryNotice::place()
{
    // Under the box, where her eyes are; above it when the screen ends below.
    QPoint at = m_box->mapToGlobal(QPoint(0, m_box->height() + 2));
    if (const QScreen* screen = m_box->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(m_box->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
    }
    move(at);
}

bool EntryNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize: hide(); break;
        default: break;
        }
    }
    return false;
}

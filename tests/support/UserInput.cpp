/*
 * Plays mouse, keyboard, clipboard, drag and input method against real widgets, mixing QTest
 * clicks and keys with events sent straight to a widget. Text goes through offerText(), which
 * scrolls the box into view, finds the point to aim at and then branches by way; putText() and
 * tryText() differ only in whether a context menu without a usable Paste is a failure. Message
 * boxes are answered from a timer, since the action that opens one does not return until it
 * closes. A helper that cannot go on records a failure and returns, so the calling test itself may
 * run on.
 */
#include "UserInput.h"

#include "platform/controls/EntryNotice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBoxes.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace UserInput {

void pickFromList(QComboBox* box, int index)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    // The style knows where it draws the arrow; the middle of the box stands in when it gives no
    // valid rectangle.
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QPoint clicked = arrow.isValid() ? arrow.center() : box->rect().center();
    QTest::mouseClick(box, Qt::LeftButton, {}, clicked);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); })) {
        QTest::qFail("the drop-down list did not open", __FILE__, __LINE__);
        return;
    }
    // The index counts rows under the box's root index in the column it shows, which need not be
    // the model's first.
    const QModelIndex entry = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(entry);
    // The part of the entry the list shows: a long entry runs past its edge.
    const QPoint at = list->visualRect(entry).intersected(list->viewport()->rect()).center();
    // The pointer travels from the box to the entry: a list opened by a click
    // takes no click until the pointer has moved away from where it opened.
    const QPoint opened = list->viewport()->mapFromGlobal(box->mapToGlobal(clicked));
    const QRect inside = list->viewport()->rect().adjusted(1, 1, -1, -1);
    // Looks for the corner farthest from the opening click. In a viewport of 102 by 82 with the
    // click at (100, -10), the corners measure 110 at the top left, 11 at the top right, 189 at
    // the bottom left and 90 at the bottom right, so the pointer goes to the bottom left first and
    // then to the entry.
    QPoint away = inside.topLeft();
    for (const QPoint corner : {inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
        if ((corner - opened).manhattanLength() > (away - opened).manhattanLength())
            away = corner;
    }
    for (const QPoint point : {away, at}) {
        QMouseEvent move(QEvent::MouseMove, point, list->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }))
        QTest::qFail("the drop-down list did not take the click", __FILE__, __LINE__);
    // The desktop gives the window back its activation when the list closes;
    // the test platform leaves that to the caller.
    QWidget* window = box->window();
    // Lets pending events from the closing list run before the active window is looked at.
    QCoreApplication::processEvents();
    if (window->isVisible() && QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            QTest::qFail("the window did not become active again", __FILE__, __LINE__);
    }
}

void pickFromList(QComboBox* box, const QString& entry)
{
    const int index = box->findText(entry, Qt::MatchExactly);
    // findText gives -1 for no match, which must not reach the other overload as a row.
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("the list offers no entry \"%1\"").arg(entry)), __FILE__, __LINE__);
        return;
    }
    pickFromList(box, index);
}

const char* nameOf(TextWay way)
{
    switch (way) {
    case TextWay::CtrlV: return "Ctrl+V";
    case TextWay::ShiftInsert: return "Shift+Insert";
    case TextWay::ContextMenuPaste: return "context menu Paste";
    case TextWay::MiddleClick: return "middle click";
    case TextWay::Drop: return "drop";
    case TextWay::InputMethod: return "input method";
    }
    return "";
}

void addTextWayRows()
{
    QTest::addColumn<int>("way");
    // The way is stored as an int, so a test fetches an int and casts it back to TextWay.
    for (const TextWay way : kTextWays)
        QTest::addRow("%s", nameOf(way)) << int(way);
}

bool toldBeside(TextWay way) { return way == TextWay::InputMethod; }

QString noteBeside(const QWidget* box)
{
    const EntryNotice* notice = EntryNotice::shownFor(box);
    return notice ? notice->text() : QString();
}

namespace {

// Where the mouse and drops reach the box: a memo's viewport.
QWidget* surfaceOf(QWidget* box)
{
    // A scroll area takes the mouse and drops on its viewport, while keys and input method events
    // still go to the box itself.
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    return area ? area->viewport() : box;
}

}  // namespace

// Sends the events of a drag straight to the widget, so no real drag runs. The drop is sent even
// when the move was refused, which lets a test see both answers; a refused drop reports
// IgnoreAction whatever action the event carries.
DragAnswer dragOnto(QWidget* target, const QString& text, Qt::DropAction action)
{
    QWidget* box = surfaceOf(target);
    const QPoint middle = box->visibleRegion().boundingRect().center();
    QMimeData dragged;
    dragged.setText(text);
    DragAnswer answer;
    QDragEnterEvent enter(middle, action, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(middle, action, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    answer.moveAccepted = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    QDropEvent drop(middle, action, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    answer.dropAccepted = drop.isAccepted();
    answer.dropAction = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return answer;
}

bool dragAcross(QLineEdit* box, const QString& text, Qt::DropAction action, const std::function<void()>& whileOver)
{
    const QRect seen = box->visibleRegion().boundingRect();
    const int y = seen.center().y();
    QMimeData dragged;
    dragged.setText(text);
    bool taken = false;
    QDragEnterEvent enter(QPoint(seen.left() + 1, y), action, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    // One pixel inside each end keeps the points over the box: a visible part 100 wide from 0 is
    // crossed at 1, 49 and 98. One accepted move is enough for a true result.
    for (const int x : {seen.left() + 1, seen.center().x(), seen.right() - 1}) {
        QDragMoveEvent move(QPoint(x, y), action, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        taken = taken || (move.isAccepted() && move.dropAction() != Qt::IgnoreAction);
        if (whileOver)
            whileOver();
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(box, &leave);
    return taken;
}

// Pastes with the box's context menu, opened with the right button through
// the window as the desktop does it; a box that must take the text fails the
// test when it shows no menu with a working Paste.
void pasteFromContextMenu(QWidget* box, const QString& text, QPoint middle, bool mustOffer)
{
    QGuiApplication::clipboard()->setText(text);
    const QPoint at = box->mapTo(box->window(), middle);
    // Something lying over the box, or a box scrolled out of sight, would get the click instead.
    if (box->window()->childAt(at) != box) {
        QTest::qFail("the box cannot be seen to click on", __FILE__, __LINE__);
        return;
    }
    // The menu opens as the button is clicked, or not at all.
    QMenu* menu = nullptr;
    // Asking also stores the menu found, so `menu` is set whenever this has answered true.
    const auto opened = [&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; };
    QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {}, at);
    // On a busy machine a click may come to nothing, as it may for the nurse,
    // who clicks again: a box that offers a menu shows it to one of a few.
    for (int again = 0; mustOffer && again < 2 && !QTest::qWaitFor(opened, 2000); ++again)
        QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {}, at);
    // A box that must offer a menu gets up to three clicks in all and then a last wait. For one
    // that may be off, a single look without waiting decides, and no menu is a plain return.
    if (mustOffer ? !QTest::qWaitFor(opened) : !opened()) {
        if (mustOffer)
            QTest::qFail("the box's context menu did not open", __FILE__, __LINE__);
        return;
    }
    const QList<QAction*> actions = menu->actions();
    // Matching the start is enough, as a shortcut may follow the word in the action's text.
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction* a) { return a->text().startsWith(QLatin1String("&Paste")); });
    if (paste == actions.cend() || !(*paste)->isEnabled()) {
        if (mustOffer)
            QTest::qFail("the box's context menu has no Paste", __FILE__, __LINE__);
        // A popup left open would take the clicks and keys meant for the next step.
        menu->close();
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
        QTest::qFail("the box's context menu did not close", __FILE__, __LINE__);
}

void offerText(QWidget* box, const QString& text, TextWay way, bool mustOffer)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The nurse scrolls to the box first, and points at what she sees of it.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        // Every scroll area around the box is moved, from the inside out, since an inner one may
        // itself be out of view.
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(box);
    }
    QWidget* surface = surfaceOf(box);
    // Taken after the scrolling, which changes what part of the surface can be seen.
    const QPoint middle = surface->visibleRegion().boundingRect().center();
    switch (way) {
    case TextWay::CtrlV:
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case TextWay::ShiftInsert:
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case TextWay::ContextMenuPaste: pasteFromContextMenu(surface, text, middle, mustOffer); break;
    case TextWay::MiddleClick:
        // Fails for tryText() as well: this is a lack of the platform, not an answer of the box.
        if (!clipboard->supportsSelection()) {
            QTest::qFail(kNoSelection, __FILE__, __LINE__);
            return;
        }
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(surface, Qt::MiddleButton, {}, middle);
        break;
    case TextWay::Drop: dragOnto(box, text); break;
    case TextWay::InputMethod: {
        // The text is first shown as unfinished and then committed by a second event whose empty
        // preedit clears the first, so the box meets both stages.
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(box, &composing);
        QInputMethodEvent finished;
        finished.setCommitString(text);
        QApplication::sendEvent(box, &finished);
        break;
    }
    }
}

void putText(QWidget* box, const QString& text, TextWay way) { offerText(box, text, way, true); }

void tryText(QWidget* box, const QString& text, TextWay way) { offerText(box, text, way, false); }

QStringList answerBoxesWith(Qt::Key key, const std::function<void()>& action, Qt::KeyboardModifiers modifiers)
{
    QStringList met;
    QObject scope;  // the watch ends with this call
    QTimer watch;
    watch.setInterval(5);
    // Fires inside the event loop of an open message box, while `action` is still waiting for it.
    // Modal windows of other kinds are passed over.
    QObject::connect(&watch, &QTimer::timeout, &scope, [&] {
        // The key press may close and delete the box, so the pointer has to notice when it is
        // gone.
        const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        met.append(box->text());
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), key, modifiers);
        // A box left open would keep `action` from returning, so it is rejected after being
        // marked.
        if (box && box->isVisible()) {
            met.last() += QStringLiteral(" (stayed open)");
            box->reject();
        }
    });
    // The test's own provider is kept here and put back once the action is done.
    Dialogs::Provider* const script = Dialogs::setProvider(nullptr);
    MessageBoxes::install();
    watch.start();
    action();
    watch.stop();
    Dialogs::setProvider(script);
    return met;
}

QStringList pressThroughBoxes(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Key and modifiers serve for the widget and for the boxes alike. With no box met, the list is
    // empty.
    return answerBoxesWith(key, [&] { QTest::keyClick(widget, key, modifiers); }, modifiers);
}

}  // namespace UserInput

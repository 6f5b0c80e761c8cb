#include "UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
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
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QPoint clicked = arrow.isValid() ? arrow.center() : box->rect().center();
    QTest::mouseClick(box, Qt::LeftButton, {}, clicked);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); })) {
        QTest::qFail("the drop-down list did not open", __FILE__, __LINE__);
        return;
    }
    const QModelIndex entry = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(entry);
    // The part of the entry the list shows: a long entry runs past its edge.
    const QPoint at = list->visualRect(entry).intersected(list->viewport()->rect()).center();
    // The pointer travels from the box to the entry: a list opened by a click
    // takes no click until the pointer has moved away from where it opened.
    const QPoint opened = list->viewport()->mapFromGlobal(box->mapToGlobal(clicked));
    const QRect inside = list->viewport()->rect().adjusted(1, 1, -1, -1);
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
    if (index < 0) {
        QTest::qFail(qPrintable(QStringLiteral("the list offers no entry \"%1\"").arg(entry)), __FILE__, __LINE__);
        return;
    }
    pickFromList(box, index);
}

}  // namespace UserInput

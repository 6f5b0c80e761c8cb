/*
 * Changes what Return presses, by an event filter on the list and by flags on the buttons. The
 * filter object is made a child of the list, which therefore deletes it.
 */
#include "platform/ui/ListKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPushButton>

namespace ListKeys {
namespace {

// The keys a dialog takes for its default button.
bool isReturn(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return)
        return key->modifiers() == Qt::NoModifier;
    // The keypad's Enter carries KeypadModifier itself, so that bit is masked off; Ctrl+Enter
    // still fails the test.
    if (key->key() == Qt::Key_Enter)
        return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return false;
}

class ReturnOpens final : public QObject {
public:
    ReturnOpens(QAbstractItemView* list, std::function<void()> open)
        : QObject(list)
        , m_list(list)
        , m_open(std::move(open))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress || !isReturn(static_cast<QKeyEvent*>(event)))
            return QObject::eventFilter(watched, event);
        if (m_list->currentIndex().isValid())
            m_open();
        // Swallowed even without a current row; passed on, the key could reach the dialog's
        // default button.
        return true;
    }

private:
    QAbstractItemView* m_list;
    std::function<void()> m_open;
};

}  // namespace

void openOnReturn(QAbstractItemView* list, std::function<void()> open) { new ReturnOpens(list, std::move(open)); }

void neverByReturn(const QList<QPushButton*>& buttons)
{
    for (QPushButton* button : buttons) {
        // An auto-default button becomes the default while it has the focus, so both flags must
        // go.
        button->setDefault(false);
        button->setAutoDefault(false);
    }
}

}  // namespace ListKeys

#include "platform/controls/ControlState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

// Returns whether the widget's palette had to change.
bool copyEnabledTexts(QWidget* widget)
{
    QPalette palette = widget->palette();
    bool changed = false;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor enabled = palette.color(QPalette::Active, role);
        if (palette.color(QPalette::Disabled, role) != enabled) {
            palette.setColor(QPalette::Disabled, role, enabled);
            changed = true;
        }
    }
    if (changed)
        widget->setPalette(palette);
    return changed;
}

}  // namespace

namespace ControlState {

bool ownEnabled(const QWidget* control) { return !control->testAttribute(Qt::WA_ForceDisabled); }

bool enabledTo(const QWidget* control, const QWidget* container) { return control->isEnabledTo(container); }

bool canTakeFocus(const QWidget* control)
{
    return control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus;
}

bool focusIfPossible(QWidget* control)
{
    if (!canTakeFocus(control))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool focusToReplace(QWidget* control)
{
    if (!focusIfPossible(control))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    return true;
}

void keepTextsWhenDisabled(QWidget* container)
{
    // The container's colours reach every child that has none of its own;
    // only the children with colours of their own need theirs.
    copyEnabledTexts(container);
    for (QWidget* child : container->findChildren<QWidget*>())
        copyEnabledTexts(child);
}

void dimOnlyButtonsWhenDisabled(QWidget* bar)
{
    // The grey the bar is drawn on: its own background, or the nearest one behind it.
    const QWidget* behind = bar;
    while (!behind->isWindow() && !behind->autoFillBackground())
        behind = behind->parentWidget();
    const QColor face = behind->palette().color(QPalette::Active, QPalette::Window);
    // Half as light as that grey: a caption that still reads (3:1 on the
    // form's grey) but is plainly not the black of a button that works.
    const QColor caption = face.darker(200);
    QList<QWidget*> controls = bar->findChildren<QWidget*>();
    controls.prepend(bar);
    for (QWidget* control : std::as_const(controls)) {
        QPalette palette = control->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        palette.setColor(QPalette::Disabled, QPalette::Button, face);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, caption);
        control->setPalette(palette);
    }
}

}  // namespace ControlState

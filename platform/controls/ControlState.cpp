#include "platform/controls/ControlState.h"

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

void keepTextsWhenDisabled(QWidget* container)
{
    // The container's colours reach every child that has none of its own;
    // only the children with colours of their own need theirs.
    copyEnabledTexts(container);
    for (QWidget* child : container->findChildren<QWidget*>())
        copyEnabledTexts(child);
}

}  // namespace ControlState

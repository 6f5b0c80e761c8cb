#include "platform/controls/ControlState.h"

#include <QWidget>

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

}  // namespace ControlState

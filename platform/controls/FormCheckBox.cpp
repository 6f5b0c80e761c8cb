#include "platform/controls/FormCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void FormCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (option.state & QStyle::State_NoChange)
        option.state = (option.state & ~QStyle::State_NoChange) | QStyle::State_Off;
    // The style draws the square's border a shade darker than the window
    // colour, too faint on a white page: from this grey it is dark enough.
    // A closed box is grey inside, with a light border: nothing to fill in.
    if (option.state & QStyle::State_Enabled) {
        option.palette.setColor(QPalette::Window, QColor(0x70, 0x70, 0x70));
    } else {
        option.palette.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
        option.palette.setColor(QPalette::Base, QColor(0xe8, 0xe8, 0xe8));
    }
    painter.drawControl(QStyle::CE_CheckBox, option);
}

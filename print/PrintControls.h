#pragma once

// A plain description of a form control for the control printers of the print
// object: where it stands, its font, text and state. The engine never sees a
// widget; the window that prints itself maps its controls onto these, and the
// printers never move anything on screen.

#include "print/PrintTypes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

struct PrintControl {
    enum class Kind {
        Label, DBText, Edit, DBEdit, ComboBox, DBComboBox, DatePickerEdit, DBDatePickerEdit,
        CheckBox, DBCheckBox, Memo, DBMemo, Image, Shape, GroupBox,
        // The Raize kinds print apart from the plain data-aware ones; a panel is a container.
        RzDBEdit, RzDBComboBox, Panel, Other
    };
    enum class ShapeType { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

    Kind kind = Kind::Other;
    // Position and size on the form, in the document's measure (normally pixels).
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    // The control's font (name, size, style; its colour is not printed).
    FontSpec font;
    // Caption or text as shown; for a combo box the shown text of the data-aware kind.
    QString text;
    // The value of a display text bound to a date; invalid when empty or not a date.
    QDate date;
    // A memo's own lines; a combo box's items.
    QStringList lines;
    int itemIndex = -1;
    int tag = 0;
    // Background colour (a label's Color).
    Color color = Colors::White;
    bool checked = false;
    bool wordWrap = false;
    // Images.
    Picture picture;
    // Shapes.
    ShapeType shape = ShapeType::Rectangle;
    Color penColor = Colors::Black;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    Color brushColor = Colors::White;
    // A group box's controls, with positions relative to the box.
    std::vector<PrintControl> children;

    // The font's Height on the 96-ppi form: negative for a size in points.
    int fontHeight() const;
    // Only the ellipse shape prints round; a circle prints as its box, like every other shape.
    bool isEllipse() const { return shape == ShapeType::Ellipse; }
};

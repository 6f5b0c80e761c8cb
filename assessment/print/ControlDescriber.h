#pragma once

// Describes a window's controls for the form renderer: kind (from the
// control's "kind" property, the layout's class family), print Tag ("tag"),
// place, font and colour, the text as shown, the state of a check box, the
// date behind a display text and a group box's controls. A label may carry a
// "caption" property: the caption as stored, which it prints instead of the
// text it shows.

#include "print/PrintControls.h"

#include <QList>

#include <vector>

class QFont;
class QWidget;

class ControlDescriber {
public:
    // controls: every control of the window, in creation order.
    explicit ControlDescriber(QList<QWidget*> controls);

    // The controls whose parent is `parent`, in creation order.
    std::vector<PrintControl> describeChildren(const QWidget* parent) const;
    PrintControl describe(QWidget* control) const;

    // A widget's font as the print object takes it (name, points, style; black).
    static FontSpec fontSpec(const QFont& font);

private:
    QList<QWidget*> m_controls;
};

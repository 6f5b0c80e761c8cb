#pragma once

#include <QColor>

class QWidget;

// The colours of a box that shows an answer. While it can be filled in, or
// while it holds an answer, it has its own background (the form's answer
// colour); closed and empty it has the plain closed look, so it does not
// invite typing. Closed, its text is a dark grey that reads at 4.5:1 or
// better on either background, so an answer the nurse cannot change is
// still read at a glance.
class AnswerColours {
public:
    // The text of a closed box.
    static QColor closedText() { return QColor(0x40, 0x40, 0x40); }

    explicit AnswerColours(QWidget* box);

    // The box's own background (none: the style's).
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }
    // Call whenever the shown answer changes.
    void setFilled(bool filled);

private:
    void apply();

    QWidget* m_box;
    QColor m_background;
    bool m_filled = false;
};

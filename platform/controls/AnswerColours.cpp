/*
 * Keeps the palette of one widget in step with two settings, a background colour and whether the
 * box is filled, by working it out anew in apply() at construction and after a change.
 */
#include "platform/controls/AnswerColours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

AnswerColours::AnswerColours(QWidget* box)
    : m_box(box)
{
    apply();
}

void AnswerColours::setBackground(const QColor& colour)
{
    m_background = colour;
    apply();
}

void AnswerColours::setFilled(bool filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    apply();
}

void AnswerColours::apply()
{
    QPalette palette = m_box->palette();
    const QPalette plain = QApplication::palette(m_box);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
        if (m_background.isValid()) {
            palette.setColor(QPalette::Active, role, m_background);
            palette.setColor(QPalette::Inactive, role, m_background);
        }
        // An empty closed box shows the application's own disabled background; once filled, it
        // keeps m_background, if that is valid.
        const bool ownBackground = m_background.isValid() && m_filled;
        palette.setColor(QPalette::Disabled, role, ownBackground ? m_background : plain.color(QPalette::Disabled, role));
    }
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, closedText());
    // Skipping an equal palette spares the widget a needless change event.
    if (palette != m_box->palette())
        m_box->setPalette(palette);
}

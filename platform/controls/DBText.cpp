/*
 * Shows a linked field's display text, or nothing without a field; the write callback does
 * nothing.
 */
#include "platform/controls/DBText.h"

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , m_link(
          [this] {
              Field* f = m_link.field();
              setText(f ? f->displayText() : QString());
          },
          [] {})
    , m_colours(this)
{
    setTextFormat(Qt::PlainText);
}

#include "platform/controls/ComboFont.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

class FontChangeBlocker final : public QObject {
public:
    explicit FontChangeBlocker(QComboBox* combo)
        : m_combo(combo)
    {
        combo->installEventFilter(this);
    }
    ~FontChangeBlocker() override { m_combo->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FontChange; }

private:
    QComboBox* m_combo;
};

}  // namespace

void setFontSparingList(QComboBox* combo, const QFont& font)
{
    {
        const FontChangeBlocker blocker(combo);
        combo->setFont(font);
    }
    // What the change would have given the box's own edit.
    if (QLineEdit* edit = combo->lineEdit())
        edit->setFont(font);
}

void giveListTheBoxFont(QComboBox* combo)
{
    combo->view()->window()->setFont(combo->font());
    // Under a style sheet the list's window does not hand its font on to the list.
    combo->view()->setFont(combo->font());
}

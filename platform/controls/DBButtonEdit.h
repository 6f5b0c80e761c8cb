#pragma once

#include "platform/controls/DBEdit.h"

class QAction;

// An edit with a button at its right end. buttonClicked() comes from the edit
// itself, so a handler shared by several button edits knows which one by sender.
class DBButtonEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBButtonEdit(QWidget* parent = nullptr);

    QAction* button() const { return m_button; }
    // Presses the button as the user does.
    void clickButton();

Q_SIGNALS:
    void buttonClicked();

private:
    QAction* m_button;
};

#pragma once

#include <QCheckBox>

// A check box of a paper form, read at a glance: an empty square with a dark
// border, or the same square with a tick. The third state (no answer yet) is
// drawn empty too: a filled square would read as "half checked".
class FormCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#pragma once

#include <QDialog>
#include <QPointer>

class ClickableImage;

// The About box: one picture; a click on it closes the box.
class Tforminfo : public QDialog {
    Q_OBJECT
public:
    explicit Tforminfo(QWidget* owner = nullptr);

    ClickableImage* Image1 = nullptr;

private:
    void Image1Click();
};

inline QPointer<Tforminfo> forminfo;

#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QPainter;

// The state's H1700 service-plan form as one table of geometry: the ruled
// boxes and printed texts of the page, and the place of every entry control
// over its box. The page is drawn from it and the controls are placed from
// it, so screen and print share one geometry.
namespace IspFormLayout {

constexpr int kWidth = 960;
constexpr int kHeight = 1238;

enum class Kind { Edit, Combo, Date, Mask, Check, Currency };

struct Control {
    QString name;
    Kind kind = Kind::Edit;
    QRect rect;
    QRect box;  // the ruled box it fills in
};

struct Text {
    QString text;
    QRect rect;
    int pixelSize = 11;
    bool bold = false;
    int flags = 0;  // Qt::Alignment and Qt::TextFlag
};

struct Box {
    QRect rect;
    bool shaded = false;
};

struct Page {
    QList<Box> boxes;
    QList<Text> texts;
    QList<Control> controls;  // in creation order
};

const Page& page();
const Control* control(const QString& name);

// Draws the page (boxes and texts; no controls) at the painter's origin.
void paint(QPainter& painter);

}  // namespace IspFormLayout

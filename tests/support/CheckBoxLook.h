#pragma once

#include <QCheckBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

// What a check box's square shows as drawn on screen: nothing (every pixel
// inside its border light), or a mark (some dark pixels, and light ones
// between them: a tick, not a filled square).
struct CheckBoxLook {
    bool empty = false;
    bool mark = false;

    static CheckBoxLook of(QCheckBox* box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const QRect inside = square.adjusted(2, 2, -2, -2).intersected(image.rect());
        int dark = 0;
        int light = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const int grey = image.pixelColor(x, y).value();
                dark += grey < 110 ? 1 : 0;
                light += grey > 200 ? 1 : 0;
            }
        }
        const int all = std::max(1, inside.width() * inside.height());
        CheckBoxLook look;
        look.empty = light == all;
        look.mark = dark > 0 && light > all / 3;
        return look;
    }
};

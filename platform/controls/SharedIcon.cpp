/*
 * Keeps one icon per standard pixmap for the style last asked for; a call with another style
 * empties the cache first.
 */
#include "platform/controls/SharedIcon.h"

#include <QHash>
#include <QPointer>

QIcon sharedStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
{
    static QPointer<const QStyle> madeBy;
    static QHash<int, QIcon> icons;
    if (madeBy != style) {
        icons.clear();
        madeBy = style;
    }
    auto it = icons.constFind(which);
    if (it == icons.constEnd())
        it = icons.insert(which, style->standardIcon(which));
    return it.value();
}

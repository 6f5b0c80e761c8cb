/*
 * One picture covers the whole frameless dialog, so a click on it reaches Image1Click(), and
 * closing also deletes the dialog.
 */
#include "app/frminfo.h"

#include "platform/controls/ClickableImage.h"
#include "platform/system/Version.h"
#include "platform/ui/Artwork.h"
#include "platform/ui/WindowPlacement.h"

Tforminfo::Tforminfo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("forminfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(354, 273);
    Image1 = new ClickableImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(Artwork::aboutBanner(size(), programVersionText()));
    connect(Image1, &ClickableImage::clicked, this, &Tforminfo::Image1Click);
    scrollWhenScreenIsSmaller(this);
    if (owner) {
        const QRect area = owner->frameGeometry();
        // Centres the box on its owner: with the owner's centre at (500, 400) and its own at (176,
        // 136), the top left corner goes to (324, 264).
        move(area.center() - rect().center());
    }
}

void Tforminfo::Image1Click() { close(); }

/*
 * The picture viewer: a single label inside a 5-pixel margin. setPicture fills it and fixes the
 * window to the picture's size, and showPicture opens it modally in the sptp_frm slot.
 */
#include "masterdata/sptp.h"

#include "core/ui/windows.h"

#include <QLabel>
#include <QVBoxLayout>

Tsptp_frm* sptp_frm = nullptr;
static Windows::Register<Tsptp_frm> reg("sptp_frm", sptp_frm);

Tsptp_frm::Tsptp_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("sptp_frm");
    setWindowTitle("商品原图");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Image1);
}

void Tsptp_frm::setPicture(const QPixmap& picture) {
    Image1->setPixmap(picture);
    // The extra width of 10 covers the left and right margins of 5 set in the constructor.
    setFixedSize(picture.width() + 10, picture.height() + 35);
}

void Tsptp_frm::showPicture(QWidget* parent, const QPixmap& picture) {
    Windows::showModal<Tsptp_frm>(sptp_frm, parent, [&](Tsptp_frm* w) { w->setPicture(picture); });
}

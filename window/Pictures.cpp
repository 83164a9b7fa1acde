#include "window/Pictures.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Binoculars(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 36.0, size / 36.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Two barrels joined by a bridge, with lighter lenses at the front.
    p.drawRoundedRect(QRectF(5, 8, 11, 22), 4, 4);
    p.drawRoundedRect(QRectF(20, 8, 11, 22), 4, 4);
    p.drawRect(QRectF(14, 12, 8, 7));
    p.drawRoundedRect(QRectF(7, 4, 7, 6), 2, 2);
    p.drawRoundedRect(QRectF(22, 4, 7, 6), 2, 2);
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(7, 22, 7, 6));
    p.drawEllipse(QRectF(22, 22, 7, 6));
    return pm;
}

} // namespace

QIcon BinocularsPicture() {
    QIcon icon;
    for (int s : {16, 22, 36})
        icon.addPixmap(Binoculars(s));
    return icon;
}

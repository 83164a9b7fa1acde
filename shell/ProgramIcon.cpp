#include "shell/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Sheet(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 19, 27));
    p.setPen(QPen(QColor(0, 0, 255), 2));
    for (int y : {10, 16, 22})
        p.drawLine(QPointF(10, y), QPointF(22, y));
    return pm;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int s : {16, 32, 48})
        icon.addPixmap(Sheet(s));
    return icon;
}

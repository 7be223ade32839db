// Draws Brewlio's coffee cup into a PNG of the given size: makepicture FILE WIDTH HEIGHT
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

namespace {

// One S-shaped wisp rising from bottom to top. With top 8 and bottom 60, step is about 17.3, so
// the control points sit 14 units left at y 42.7 and 14 right at y 25.3.
void drawSteam(QPainter &painter, qreal x, qreal top, qreal bottom)
{
    QPainterPath steam(QPointF(x, bottom));
    const qreal step = (bottom - top) / 3;
    steam.cubicTo(x - 14, bottom - step, x + 14, bottom - 2 * step, x, top);
    painter.drawPath(steam);
}

void drawCup(QPainter &painter)
{
    const QColor cream(246, 236, 220);
    const QColor coffee(96, 56, 32);
    const QColor rim(120, 72, 44);

    // Later shapes paint over earlier ones: shadow, saucer, handle, then the body, which covers
    // the part of the handle ring that overlaps it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(14, 160, 172, 26)); // shadow
    painter.setBrush(cream);
    painter.setPen(QPen(rim, 3));
    painter.drawEllipse(QRectF(20, 150, 160, 28)); // saucer

    QPainterPath handle;
    handle.addEllipse(QRectF(128, 88, 48, 44));
    handle.addEllipse(QRectF(140, 100, 24, 20));
    // Odd-even filling makes the inner ellipse a hole, so the handle is drawn as a ring.
    handle.setFillRule(Qt::OddEvenFill);
    painter.drawPath(handle);

    QPainterPath body(QPointF(36, 80));
    body.lineTo(148, 80);
    body.cubicTo(146, 130, 128, 160, 92, 162);
    body.cubicTo(56, 160, 38, 130, 36, 80);
    painter.drawPath(body);

    painter.setBrush(coffee);
    painter.drawEllipse(QRectF(36, 70, 112, 22)); // coffee in the cup
    painter.setBrush(QColor(200, 150, 100));
    // The pen is dropped only after the coffee, so the coffee keeps the rim outline and the crema
    // has none.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(76, 76, 32, 9)); // crema

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(160, 160, 160, 200), 4, Qt::SolidLine, Qt::RoundCap));
    drawSteam(painter, 70, 8, 60);
    drawSteam(painter, 92, 2, 56);
    drawSteam(painter, 114, 8, 60);
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means wrong arguments; 1 means the image could not be saved.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 200 x 191 grid, scaled to the size asked for.
    const qreal scale = qMin(width / 200.0, height / 191.0);
    painter.translate((width - 200 * scale) / 2, (height - 191 * scale) / 2);
    painter.scale(scale, scale);
    drawCup(painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

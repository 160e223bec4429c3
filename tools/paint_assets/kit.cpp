/*
 * Holds the helpers every picture uses: colours from packed RGB, vertical gradients with edge
 * lines, canvases and painter setup, the UI font, single-line text placement and stacked-outline
 * drop shadows. drawLine and dropShadow save and restore the painter around their changes; prepare
 * leaves its render hints set for the caller's later drawing.
 */
#include "kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace kv::paint {

QColor hex(unsigned rgb, int alpha) {
    // Example: 0x21AFF3 gives red 0x21, green 0xAF and blue 0xF3; bits above the low 24 are
    // dropped.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), alpha);
}

QLinearGradient gradientOf(const QRectF& rect, const Band& band) {
    // From top-left to bottom-left, so the colour changes only with y across the rect's height.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, band.top);
    g.setColorAt(1, band.bottom);
    return g;
}

void fillBand(QPainter& p, const QRectF& rect, const Band& band) {
    p.fillRect(rect, gradientOf(rect, band));
    // The lines go over the gradient. With image.rect() the bottom line covers the last pixel row,
    // because the QRectF's bottom is top plus height.
    p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1), band.topLine);
    p.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), band.bottomLine);
}

QImage canvas(int width, int height, const QColor& fill) {
    // Filling with the default transparent colour clears the new image.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
}

QFont uiFont(int pixels, bool bold) {
    // If this family is not installed, Qt substitutes another; main checks the match before
    // painting anything.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

void drawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment align) {
    const QFontMetricsF metrics(font);
    // The tight box of one ideograph, measured from the baseline (negative above it), marks where
    // CJK glyphs visually sit. Subtracting its centre from the box's centre puts that visual
    // centre in the middle of box. Example: box y 0 to 23 and a body centre of -6 give baseline
    // 17.5, rounded to 18.
    const QRectF body = metrics.tightBoundingRect(QStringLiteral("国"));
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = box.left();
    // Any alignment without a centre or right flag, AlignLeft included, starts at box.left().
    if (align & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    else if (align & Qt::AlignRight)
        x = box.right() - width;
    // Whole-pixel origins keep the hinted glyphs sharp.
    const QPointF origin(std::round(x), std::round(box.center().y() - body.center().y()));
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(origin, text);
    p.restore();
}

void dropShadow(QPainter& p, const QRectF& rect, qreal radius, const QColor& colour, int spread) {
    p.save();
    p.setPen(Qt::NoPen);
    QColor layer = colour;
    // Integer division gives each layer a share of the alpha. Example: alpha 36 and spread 6 give
    // 6 per layer, and the centre, covered by every layer, builds back towards the full colour.
    // spread must be above zero.
    layer.setAlpha(colour.alpha() / spread);
    p.setBrush(layer);
    // Stacked translucent outlines, widest first, fade out like a blur would.
    for (int i = spread; i > 0; --i) {
        const qreal grow = i;
        // Layer i grows i pixels on each side, is moved 1 pixel down so the shadow falls below,
        // and has its radius grown by i so the corners stay concentric.
        p.drawRoundedRect(rect.adjusted(-grow, -grow + 1, grow, grow + 1), radius + grow,
                          radius + grow);
    }
    p.restore();
}

}  // namespace kv::paint

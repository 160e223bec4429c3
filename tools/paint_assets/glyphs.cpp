/*
 * Draws every line icon of the set from hand-placed coordinates on a small square grid that is
 * scaled to fit the caller's box. drawGlyph picks the grid with gridOf and moves and scales the
 * painter onto the box. It then sets a round-capped pen, dividing the width by the scale so
 * strokes stay strokePx device pixels wide, and dispatches on the glyph. Small lambdas share that
 * painter and pen for lines, filled dots, arrows, the database cylinder and the document page. The
 * painter is saved on entry and restored on exit, so callers see their own state again. The four
 * tree-node cases set their own pens and colours and do not use ink or strokePx.
 */
#include "glyphs.h"

#include "kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <initializer_list>

namespace kv::paint {

namespace {

// Window controls use a 12-unit grid and tree nodes a 16-unit grid, so that at their real sizes one
// unit is one pixel and their lines land on pixel centres; the larger icons use a 24-unit grid.
qreal gridOf(Glyph glyph) {
    // The default case covers every glyph from InfoMark on. Example: a 48-pixel toolbar box on the
    // 24-unit grid gives a scale of 2, and a 16-pixel tree node on its 16-unit grid gives 1.
    switch (glyph) {
        case Glyph::Minimise:
        case Glyph::Maximise:
        case Glyph::Restore:
        case Glyph::Close:
            return 12;
        case Glyph::BookClosed:
        case Glyph::BookOpen:
        case Glyph::Page:
        case Glyph::PageSelected:
            return 16;
        default:
            return 24;
    }
}

// Lets shapes be written inline as brace lists of points.
QPolygonF polygon(std::initializer_list<QPointF> points) {
    return QPolygonF(QList<QPointF>(points));
}

// Point on a circle at angle degrees, counter-clockwise from three o'clock as QPainter counts.
QPointF onCircle(QPointF centre, qreal radius, qreal degrees) {
    // The sine is negated because screen y grows downwards. Example: 90 degrees gives centre + (0,
    // -radius), straight above the centre.
    const qreal a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

}  // namespace

// Only the box's width sets the scale, so the box is taken to be square; a taller box would still
// be drawn at its width's scale from its top-left corner.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink, qreal strokePx) {
    const qreal scale = box.width() / gridOf(glyph);
    p.save();
    p.translate(box.topLeft());
    p.scale(scale, scale);
    // Example: strokePx 2.6 on a 48-pixel toolbar box gives scale 2 and a pen 1.3 units wide,
    // which lands back at 2.6 pixels after scaling.
    QPen pen(ink, strokePx / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    const auto line = [&p](qreal x1, qreal y1, qreal x2, qreal y2) {
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    // Fills a disc in ink with no outline; save and restore keep the stroking pen for the lines
    // that follow. x, y and r are grid units.
    const auto dot = [&p, &ink](qreal x, qreal y, qreal r) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(x, y), r, r);
        p.restore();
    };
    // Keeps the current pen's width, caps and joins but recolours it to edge, and sets the brush
    // to fill for the next shape.
    const auto filled = [&p](const QColor& fill, const QColor& edge) {
        p.setBrush(fill);
        QPen outline = p.pen();
        outline.setColor(edge);
        p.setPen(outline);
    };
    // An arrow along x = cx from y1 to y2, head at y2.
    const auto arrow = [&line](qreal cx, qreal y1, qreal y2) {
        // The barbs start 3 units back from the tip on the shaft's side. Example: arrow(20, 21,
        // 12) has y2 < y1, so head is 3 and the barbs run from (17, 15) and (23, 15) up to the tip
        // at (20, 12).
        const qreal head = y2 > y1 ? -3 : 3;
        line(cx, y1, cx, y2);
        line(cx - 3, y2 + head, cx, y2);
        line(cx + 3, y2 + head, cx, y2);
    };
    // A database cylinder, left of the arrow the backup and restore icons add to it.
    const auto cylinder = [&p]() {
        // The top ellipse spans x 3 to 16. The body runs down the left side, takes the lower half
        // of an ellipse (start 180, counter-clockwise 180) to the right side and climbs back, then
        // adds a middle band at y 12 the same way. x 17 to 24 is left for the arrow at x 20.
        p.drawEllipse(QRectF(3, 3, 13, 5));
        QPainterPath body;
        body.moveTo(3, 5.5);
        body.lineTo(3, 18.5);
        body.arcTo(QRectF(3, 16, 13, 5), 180, 180);
        body.lineTo(16, 5.5);
        body.moveTo(3, 12);
        body.arcTo(QRectF(3, 9.5, 13, 5), 180, 180);
        p.drawPath(body);
    };
    // A document page with a folded corner and text lines.
    const auto page = [&](const QColor& paper, const QColor& edge, const QColor& text) {
        // A fixed 1-unit pen with flat caps and mitred corners, on .5 coordinates, so at a
        // 16-pixel size every edge and text line is one pixel sharp; the page ignores strokePx.
        p.setPen(QPen(edge, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(paper);
        p.drawPolygon(polygon({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}}));
        p.drawPolyline(polygon({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
        p.setPen(QPen(text, 1, Qt::SolidLine, Qt::FlatCap));
        for (const qreal y : {6.5, 8.5, 10.5})
            line(5, y, 11, y);
        line(5, 12.5, 9, 12.5);
    };

    switch (glyph) {
        case Glyph::Minimise:
            // Flat caps end the bar exactly at x 1 and 11 instead of half a pen width beyond.
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            line(1, 6.5, 11, 6.5);
            break;
        case Glyph::Maximise:
            // Mitred joins keep the square's corners sharp rather than rounded.
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.drawRect(QRectF(1.5, 1.5, 9, 9));
            break;
        case Glyph::Restore:
            // The front window is the 7-unit square; the polyline draws only the visible top and
            // right edges of the window behind it.
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            p.drawRect(QRectF(1.5, 3.5, 7, 7));
            p.drawPolyline(polygon({{3.5, 2.5}, {3.5, 1.5}, {10.5, 1.5}, {10.5, 8.5}, {9.5, 8.5}}));
            break;
        case Glyph::Close:
            line(1.5, 1.5, 10.5, 10.5);
            line(10.5, 1.5, 1.5, 10.5);
            break;

        // The white page edge is drawn first; the cover, painted after over y 1 to 13, hides its
        // top, leaving a strip of page showing below the cover.
        case Glyph::BookClosed:
            p.setPen(QPen(hex(0x7E97AD), 1));
            p.setBrush(tone::kWhite);
            p.drawRect(QRectF(4.5, 11.5, 9, 3));
            p.setPen(Qt::NoPen);
            {
                QLinearGradient cover(0, 1, 0, 13);
                cover.setColorAt(0, tone::kBlue);
                cover.setColorAt(1, tone::kBlueDark);
                p.setBrush(cover);
                p.drawRoundedRect(QRectF(3, 1, 10, 12), 1, 1);
            }
            // The left 2 units are painted darker over the gradient as the spine, and the two
            // short white bars are a title.
            p.fillRect(QRectF(3, 1, 2, 12), tone::kBlueDeep);
            p.fillRect(QRectF(7, 4, 4, 1), tone::kWhite);
            p.fillRect(QRectF(7, 6, 3, 1), hex(0xFFFFFF, 170));
            break;
        // Two mirrored pages meeting at x 7.5 and 8.5, each with three text lines.
        case Glyph::BookOpen:
            p.setPen(QPen(tone::kBlueDark, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(tone::kWhite);
            p.drawPolygon(polygon({{0.5, 3.5}, {7.5, 4.5}, {7.5, 14}, {0.5, 13}}));
            p.drawPolygon(polygon({{15.5, 3.5}, {8.5, 4.5}, {8.5, 14}, {15.5, 13}}));
            p.setPen(QPen(hex(0x8CCDF2), 1, Qt::SolidLine, Qt::FlatCap));
            for (const qreal y : {7.5, 9.5, 11.5}) {
                line(2, y, 6, y);
                line(10, y, 14, y);
            }
            break;
        case Glyph::Page:
            page(tone::kWhite, hex(0x7E97AD), hex(0xA9BDCE));
            break;
        case Glyph::PageSelected:
            page(tone::kBlue, tone::kBlueDark, tone::kWhite);
            break;

        case Glyph::InfoMark:
            // pen.widthF() is already in grid units here, so the dot keeps its size relative to
            // the stroke at any scale.
            dot(12, 6.8, pen.widthF() * 0.68);
            line(12, 10.5, 12, 18);
            break;
        case Glyph::QuestionMark: {
            QPainterPath hook;
            // Starts at 165 degrees and sweeps 225 clockwise (a negative sweep) to -60, then
            // curves down into the stem that ends at y 14.6; the dot sits below it at 18.4.
            hook.arcMoveTo(QRectF(8.4, 4.6, 7.2, 7.2), 165);
            hook.arcTo(QRectF(8.4, 4.6, 7.2, 7.2), 165, -225);
            hook.quadTo(12, 12.4, 12, 14.6);
            p.drawPath(hook);
            dot(12, 18.4, pen.widthF() * 0.68);
            break;
        }
        case Glyph::House:
            p.drawPolyline(polygon({{2.5, 11}, {12, 3}, {21.5, 11}}));
            p.drawPolyline(polygon({{5, 9}, {5, 20.5}, {19, 20.5}, {19, 9}}));
            p.drawPolyline(polygon({{10, 20.5}, {10, 14.5}, {14, 14.5}, {14, 20.5}}));
            break;
        case Glyph::BookStack: {
            struct Book {
                qreal x, y, w;
            };
            for (const Book b : {Book{3, 15, 18}, Book{5, 10, 15}, Book{3.5, 5, 15}}) {
                p.drawRoundedRect(QRectF(b.x, b.y, b.w, 5), 1, 1);
                line(b.x + 3, b.y, b.x + 3, b.y + 5);
                line(b.x + b.w - 4, b.y + 2.5, b.x + b.w, b.y + 2.5);
            }
            break;
        }
        case Glyph::Outline:
            p.drawRoundedRect(QRectF(4.5, 3.5, 15, 18), 2, 2);
            p.drawRoundedRect(QRectF(8.5, 2, 7, 3.5), 1, 1);
            for (const qreal y : {10.0, 13.75, 17.5}) {
                dot(8.5, y, 1.1);
                // Only the last row (y 17.5) passes y > 17, so its line stops at 14.5 and reads
                // shorter.
                line(11, y, y > 17 ? 14.5 : 16, y);
            }
            break;
        case Glyph::Star: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i)
                star << onCircle({12, 12.8}, i % 2 ? 4.4 : 9.8, 90 + 36 * i);
            p.drawPolygon(star);
            break;
        }
        case Glyph::Consult: {
            p.drawRoundedRect(QRectF(2.5, 3, 19, 13.5), 1.5, 1.5);
            line(12, 16.5, 12, 20.5);
            line(8, 20.5, 16, 20.5);
            p.drawEllipse(QPointF(12, 7.9), 2.2, 2.2);
            QPainterPath shoulders;
            shoulders.arcMoveTo(QRectF(7.5, 11.8, 9, 9), 180);
            // A negative 180-degree sweep from the left point runs over the top to the right
            // point, giving the upper half of the circle as shoulders under the head.
            shoulders.arcTo(QRectF(7.5, 11.8, 9, 9), 180, -180);
            p.drawPath(shoulders);
            break;
        }
        case Glyph::Magnifier:
            p.drawEllipse(QPointF(10.5, 10.5), 6.8, 6.8);
            line(15.5, 15.5, 20.5, 20.5);
            break;
        case Glyph::WrongBook:
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
            line(8.5, 3, 8.5, 21);
            for (const qreal y : {7.5, 12.0, 16.5})
                line(3.5, y, 6, y);
            line(11.5, 8, 15.5, 8);
            // The mark of a wrong answer, on a badge so it reads on any background.
            p.setPen(Qt::NoPen);
            p.setBrush(tone::kWhite);
            p.drawEllipse(QPointF(17.5, 17), 5.2, 5.2);
            // The cross uses 0.9 of the main stroke width, in red, whatever ink is passed.
            p.setPen(QPen(tone::kRed, pen.widthF() * 0.9, Qt::SolidLine, Qt::RoundCap));
            line(15.6, 15.1, 19.4, 18.9);
            line(19.4, 15.1, 15.6, 18.9);
            break;
        case Glyph::Upgrade: {
            const QPointF centre(12, 12);
            const QRectF ring(centre.x() - 8.5, centre.y() - 8.5, 17, 17);
            QPainterPath arc;
            // The arc starts at 60 degrees and runs counter-clockwise 270 degrees, so it ends at
            // 330, where the arrowhead goes.
            arc.arcMoveTo(ring, 60);
            arc.arcTo(ring, 60, 270);
            p.drawPath(arc);
            // Arrowhead at the end of the arc, pointing the way it turns.
            const qreal a = qDegreesToRadians(330.0);
            const QPointF tip = onCircle(centre, 8.5, 330);
            // along is the derivative of onCircle's point with respect to angle, so it is the
            // direction the arc travels at 330 degrees; across is perpendicular to it. The tip is
            // pushed 2.6 units forward and the base sits 1.2 back, 2.8 to each side.
            const QPointF along(-std::sin(a), -std::cos(a));
            const QPointF across(-along.y(), along.x());
            p.setBrush(ink);
            p.drawPolygon(polygon({tip + along * 2.6, tip - along * 1.2 + across * 2.8,
                                   tip - along * 1.2 - across * 2.8}));
            // Clearing the brush keeps the central arrow's strokes from being filled.
            p.setBrush(Qt::NoBrush);
            // An upward arrow inside the ring, head at y 8.5.
            arrow(12, 16, 8.5);
            break;
        }
        case Glyph::Globe:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            // An ellipse narrower than the circle serves as the meridian.
            p.drawEllipse(QRectF(8, 3, 8, 18));
            line(3, 12, 21, 12);
            break;
        case Glyph::Phone:
            p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.2, 2.2);
            line(10.5, 5.5, 13.5, 5.5);
            dot(12, 18.3, 1.1);
            break;
        case Glyph::Notes:
            p.drawPolyline(polygon({{11, 4}, {3.5, 4}, {3.5, 20.5}, {20, 20.5}, {20, 13}}));
            // The pencil lies across the open corner of the page drawn just before.
            p.drawPolygon(polygon({{18.5, 2.5}, {21.5, 5.5}, {12, 15}, {8, 16}, {9, 12}}));
            break;
        case Glyph::Backup:
            cylinder();
            // Backup points up, away from the cylinder; RestoreData below points down.
            arrow(20, 21, 12);
            break;
        case Glyph::RestoreData:
            cylinder();
            arrow(20, 12, 21);
            break;
        case Glyph::Cart:
            p.drawPolyline(polygon({{2, 3.5}, {5, 3.5}, {7.5, 15}, {18.5, 15}, {21, 7}, {6, 7}}));
            p.drawEllipse(QPointF(9, 19.5), 1.6, 1.6);
            p.drawEllipse(QPointF(17, 19.5), 1.6, 1.6);
            break;
        case Glyph::Headset: {
            QPainterPath band;
            band.arcMoveTo(QRectF(4, 3.5, 16, 17), 180);
            band.arcTo(QRectF(4, 3.5, 16, 17), 180, -180);
            p.drawPath(band);
            p.drawRoundedRect(QRectF(3, 12, 4, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(17, 12, 4, 7), 1.5, 1.5);
            QPainterPath mic;
            mic.moveTo(19, 19);
            mic.quadTo(19, 21.5, 15, 21.5);
            p.drawPath(mic);
            dot(13.8, 21.5, 1.4);
            break;
        }
        case Glyph::Play:
            p.drawEllipse(QPointF(12, 12), 10, 10);
            p.setBrush(ink);
            p.drawPolygon(polygon({{9.8, 7.6}, {16.4, 12}, {9.8, 16.4}}));
            break;
        case Glyph::Chevron:
            p.drawPolyline(polygon({{9, 5.5}, {15.5, 12}, {9, 18.5}}));
            break;
        case Glyph::Folder: {
            QColor tint = ink;
            // A fixed alpha of 50 for the fill, independent of ink's own alpha.
            tint.setAlpha(50);
            filled(tint, ink);
            p.drawPolygon(
                polygon({{2.5, 4.5}, {9, 4.5}, {11, 7}, {21.5, 7}, {21.5, 19.5}, {2.5, 19.5}}));
            line(2.5, 10, 21.5, 10);
            break;
        }
        case Glyph::Capsule: {
            // This translate and rotation stay in force until the final restore. A -45 degree turn
            // is counter-clockwise on screen, so the capsule lies from lower left to upper right.
            p.translate(12, 12);
            p.rotate(-45);
            QPainterPath shell;
            shell.addRoundedRect(QRectF(-10, -4.2, 20, 8.4), 4.2, 4.2);
            QPainterPath half;
            half.addRect(QRectF(-11, -5, 11, 10));
            QColor tint = ink;
            tint.setAlpha(ink.alpha() / 4);
            p.fillPath(shell, tint);
            // The shell is first filled with a tint at a quarter of ink's alpha, then its left
            // half (the intersection with half) solidly in ink. Example: ink alpha 235 gives a
            // tint of 58.
            p.fillPath(shell.intersected(half), ink);
            p.drawPath(shell);
            break;
        }
        case Glyph::Molecule: {
            QPolygonF ring;
            for (int i = 0; i < 6; ++i)
                ring << onCircle({9, 14}, 5.5, 90 + 60 * i);
            p.drawPolygon(ring);
            p.drawEllipse(QPointF(9, 14), 2.8, 2.8);
            line(ring[0].x(), ring[0].y(), 14.5, 5.5);
            p.drawEllipse(QPointF(16, 4), 1.8, 1.8);
            line(ring[4].x(), ring[4].y(), 19.5, 19.2);
            p.drawEllipse(QPointF(20.8, 20.3), 1.6, 1.6);
            break;
        }
        case Glyph::Cross:
            // A plus sign of twelve corners with arms 6 units wide, between 3 and 21 on both axes.
            p.drawPolygon(polygon({{9, 3},
                                   {15, 3},
                                   {15, 9},
                                   {21, 9},
                                   {21, 15},
                                   {15, 15},
                                   {15, 21},
                                   {9, 21},
                                   {9, 15},
                                   {3, 15},
                                   {3, 9},
                                   {9, 9}}));
            break;
        case Glyph::Previous:
            line(19.5, 12, 4.5, 12);
            p.drawPolyline(polygon({{10.5, 6}, {4.5, 12}, {10.5, 18}}));
            break;
        case Glyph::Next:
            line(4.5, 12, 19.5, 12);
            p.drawPolyline(polygon({{13.5, 6}, {19.5, 12}, {13.5, 18}}));
            break;
        case Glyph::Calculator:
            p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
            p.drawRect(QRectF(8, 5.5, 8, 3.5));
            // A three-by-three keypad of dots under the display rectangle.
            for (const qreal y : {12.5, 15.5, 18.5})
                for (const qreal x : {8.5, 12.0, 15.5})
                    dot(x, y, 0.9);
            break;
        case Glyph::HandIn:
            // A page with a folded corner and a tick on it.
            p.drawPolygon(polygon({{5, 2.5}, {14.5, 2.5}, {19, 7}, {19, 21.5}, {5, 21.5}}));
            p.drawPolyline(polygon({{14.5, 2.5}, {14.5, 7}, {19, 7}}));
            p.drawPolyline(polygon({{8.5, 14}, {11, 16.5}, {15.5, 11}}));
            break;
        case Glyph::Flag:
            // A pennant on its pole.
            line(6, 2.5, 6, 21.5);
            p.drawPolygon(polygon({{6, 3.5}, {19, 7.75}, {6, 12}}));
            break;
        case Glyph::Again: {
            // Back along the top, round the right, and home along the bottom.
            QPainterPath path;
            path.moveTo(4.5, 8.5);
            path.lineTo(14, 8.5);
            // The arc's bounding box is centred on x 14, so its top point meets the straight line
            // exactly and its negative sweep runs over the right side down to y 20.
            path.arcTo(QRectF(8.25, 8.5, 11.5, 11.5), 90, -180);
            path.lineTo(7, 20);
            p.drawPath(path);
            // The arrowhead sits at the path's start (4.5, 8.5) and points left.
            p.drawPolyline(polygon({{8.5, 4.5}, {4.5, 8.5}, {8.5, 12.5}}));
            break;
        }
    }
    // Undoes the translate, scale, any rotation and the pen and brush changes of every case.
    p.restore();
}

}  // namespace kv::paint

/*
 * Paints the still pictures of the exam screens and the exam window with QPainter and appends each
 * one, under its file name, to an Album. paintExamScreens and paintExamWindow are the two entry
 * points; each picture follows the same steps: make a canvas, prepare a painter on it, draw, end
 * the painter, then push the name and image. Positions are fixed pixel coordinates, some placed to
 * line up with controls the screens put over the pictures, while colours, bands, glyphs, fonts and
 * text lines come from shared helpers. drawCard, drawKey and drawIconLabel are reused by several
 * pictures.
 */
#include "exam_pictures.h"

#include "glyphs.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace kv::paint {

namespace {

// The examination room's blue, behind both screens. The pictures are stretched to the screen, so
// nothing in them may look wrong when its proportions change: gradients and gentle waves only.
void paintRoomBackground(Album& album, const QString& name, QSize size) {
    const qreal w = size.width();
    const qreal h = size.height();
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    prepare(p);
    // Vertical sky from a lighter blue at the top, through dark blue at 60% of the height, to the
    // deepest blue at the bottom.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, hex(0x1E9FE6));
    sky.setColorAt(0.6, tone::kBlueDark);
    sky.setColorAt(1, tone::kBlueDeep);
    p.fillRect(image.rect(), sky);
    // White glow centred at half the width and a tenth of the height with a radius of 0.6 of the
    // width; at 1080 × 740 it spreads 648 pixels from (540, 74).
    QRadialGradient glow(QPointF(w * 0.5, h * 0.1), w * 0.6);
    glow.setColorAt(0, hex(0xFFFFFF, 60));
    glow.setColorAt(1, hex(0xFFFFFF, 0));
    p.fillRect(image.rect(), glow);

    // A faint hill whose top runs from 84% of the height on the left to 80% on the right; every
    // point is a fraction of w or h, so it stretches with the picture.
    QPainterPath hill;
    hill.moveTo(0, h * 0.84);
    hill.cubicTo(w * 0.35, h * 0.74, w * 0.62, h * 0.98, w, h * 0.8);
    hill.lineTo(w, h);
    hill.lineTo(0, h);
    hill.closeSubpath();
    p.fillPath(hill, hex(0xFFFFFF, 14));
    // Each of the four strokes starts lower and fainter than the last: left ends at 76%, 78%, 80%
    // and 82% of the height, alphas 34, 27, 20 and 13.
    for (int i = 0; i < 4; ++i) {
        QPainterPath wave;
        wave.moveTo(0, h * (0.76 + 0.02 * i));
        wave.cubicTo(w * 0.3, h * (0.68 + 0.025 * i), w * 0.66, h * (0.93 + 0.012 * i), w,
                     h * (0.78 + 0.018 * i));
        p.strokePath(wave, QPen(hex(0xFFFFFF, 34 - 7 * i), 1.4));
    }
    // The painter is ended before the image is stored.
    p.end();
    album.push_back({name, image});
}

// A monitor whose screen shows seat number 1, drawn in a 180 × 150 box scaled by `scale`, its
// top-left corner at `origin`.
void drawSeatMonitor(QPainter& p, QPointF origin, qreal scale) {
    // Maps a rectangle in the 180 × 150 box to canvas coordinates, so every part scales together;
    // at scale 1.2 the bezel becomes 216 × 141.6.
    const auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(origin.x() + x * scale, origin.y() + y * scale, w * scale, h * scale);
    };
    // Font pixel sizes scaled and rounded to whole pixels; 13 at scale 1.2 becomes 16.
    const auto px = [scale](qreal pixels) { return int(std::lround(pixels * scale)); };
    p.save();
    // The pen stays off for every filled shape until restore, which also returns pen and brush to
    // their earlier state before the text is drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0x04406B, 70));
    p.drawEllipse(at(34, 136, 112, 10));

    QPainterPath neck;
    // The neck is three units narrower on each side at its top, a trapezoid between bezel and
    // base.
    const QRectF stem = at(76, 114, 28, 22);
    neck.moveTo(stem.left() + 3 * scale, stem.top());
    neck.lineTo(stem.right() - 3 * scale, stem.top());
    neck.lineTo(stem.right(), stem.bottom());
    neck.lineTo(stem.left(), stem.bottom());
    neck.closeSubpath();
    p.fillPath(neck, gradientOf(stem, Band{hex(0xC9DDEC), hex(0xF4F8FB)}));
    const QRectF base = at(48, 134, 84, 8);
    p.setBrush(gradientOf(base, Band{tone::kWhite, hex(0xD5E3EE)}));
    p.drawRoundedRect(base, 4 * scale, 4 * scale);

    // Drawn after neck and base, so the bezel covers the neck's top edge, which lies inside it.
    const QRectF bezel = at(0, 0, 180, 118);
    p.setBrush(gradientOf(bezel, Band{tone::kWhite, hex(0xE4EEF6)}));
    p.drawRoundedRect(bezel, 8 * scale, 8 * scale);
    const QRectF screen = at(8, 8, 164, 96);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, hex(0x3EC1F8));
    glass.setColorAt(1, tone::kBlueDark);
    p.setBrush(glass);
    p.drawRoundedRect(screen, 3 * scale, 3 * scale);
    // A faint reflection across the upper left of the glass.
    QPainterPath glare;
    glare.moveTo(screen.topLeft());
    glare.lineTo(screen.left() + screen.width() * 0.55, screen.top());
    glare.lineTo(screen.left() + screen.width() * 0.3, screen.bottom());
    glare.lineTo(screen.left(), screen.bottom());
    glare.closeSubpath();
    p.fillPath(glare, hex(0xFFFFFF, 22));
    p.setBrush(tone::kBlue);
    // A small dot in the bezel strip below the screen, which ends at 104.
    p.drawEllipse(at(88, 108.5, 4, 4));
    p.restore();

    // Both texts lie within the screen's 164-unit width, the label near its top and the number in
    // the larger lower box.
    drawLine(p, at(8, 14, 164, 22), QStringLiteral("座位号"), uiFont(px(13)), hex(0xFFFFFF, 230));
    drawLine(p, at(8, 38, 164, 58), QStringLiteral("1"), uiFont(px(54), true), tone::kWhite);
}

void paintSeatPictures(Album& album) {
    const struct {
        QString name;
        QSize size;
        qreal scale;
    } seats[] = {{QStringLiteral("login_seat.png"), QSize(380, 200), 1.2},
                 {QStringLiteral("seat_monitor.png"), QSize(205, 170), 1.0}};
    for (const auto& s : seats) {
        QImage image = canvas(s.size.width(), s.size.height());
        QPainter p(&image);
        prepare(p);
        // The 180 × 150 box is centred in each canvas: for the 380 × 200 picture at scale 1.2 it
        // spans 216 × 180 from (82, 10).
        const QPointF origin((s.size.width() - 180 * s.scale) / 2,
                             (s.size.height() - 150 * s.scale) / 2);
        drawSeatMonitor(p, origin, s.scale);
        p.end();
        album.push_back({s.name, image});
    }
}

// A round badge centred at (190, 80): a glow that starts fading at 60% of its 86-pixel radius, a
// faint disc, a thick ring, a thin outer ring, and text inside and below.
void paintDataBadge(Album& album) {
    QImage image = canvas(380, 200);
    QPainter p(&image);
    prepare(p);
    const QPointF centre(190, 80);
    QRadialGradient glow(centre, 86);
    glow.setColorAt(0.6, hex(0xFFFFFF, 40));
    glow.setColorAt(1, hex(0xFFFFFF, 0));
    p.fillRect(image.rect(), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xFFFFFF, 24));
    p.drawEllipse(centre, 52, 52);
    // Starting at 90 degrees puts the white ends of the gradient together at the top of the ring
    // and the light blue middle at the bottom.
    QConicalGradient sweep(centre, 90);
    sweep.setColorAt(0, tone::kWhite);
    sweep.setColorAt(0.5, hex(0xBFEBFF));
    sweep.setColorAt(1, tone::kWhite);
    p.setPen(QPen(QBrush(sweep), 11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 64, 64);
    p.setPen(QPen(hex(0xFFFFFF, 90), 1));
    p.drawEllipse(centre, 74, 74);

    drawLine(p, QRectF(90, 56, 200, 36), QStringLiteral("100%"), uiFont(30, true), tone::kWhite);
    QFont data = uiFont(12, true);
    // Extra letter spacing widens the short label; drawLine receives the spaced font.
    data.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    drawLine(p, QRectF(93, 92, 200, 18), QStringLiteral("DATA"), data, hex(0xFFFFFF, 215));
    QFont words = uiFont(19);
    words.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    drawLine(p, QRectF(92, 160, 200, 28), QStringLiteral("数据完整"), words, tone::kWhite);
    p.end();
    album.push_back({QStringLiteral("login_badge.png"), image});
}

// A white framed card with a light header band and the accent line along its top, on which
// controls of the screen stand.
QPainterPath drawCard(QPainter& p, QSizeF size, qreal headerHeight) {
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing draws it
    // sharp inside the canvas.
    const QRectF card(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    p.fillPath(shape, tone::kWhite);
    p.save();
    // Header, divider and accent are clipped to the rounded shape so they leave the corners
    // outside it empty.
    p.setClipPath(shape);
    const QRectF header(0, 0, size.width(), headerHeight);
    fillBand(p, header, Band{hex(0xEDF7FE), hex(0xDDEFFB)});
    p.fillRect(QRectF(0, headerHeight, size.width(), 1), hex(0xC9E3F5));
    QLinearGradient accent(0, 0, size.width(), 0);
    accent.setColorAt(0, tone::kBlue);
    accent.setColorAt(1, tone::kBlueDark);
    // The four-pixel accent band is drawn after the header, so it lies over the header's top.
    p.fillRect(QRectF(0, 0, size.width(), 4), accent);
    p.restore();
    p.setPen(hex(0xB7D3E8));
    p.setBrush(Qt::NoBrush);
    // The outline comes last, after restore has removed the clip, so it stays above all fills.
    p.drawPath(shape);
    // Returned so callers can clip later fills to the same rounded outline.
    return shape;
}

void paintLoginPanel(Album& album) {
    QImage image = canvas(771, 338);
    QPainter p(&image);
    prepare(p);
    drawCard(p, image.size(), 100);

    // The emblem left of the title, which the screen places at x 190.
    const QRectF emblem(130, 27, 46, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(gradientOf(emblem, Band{tone::kBlue, tone::kBlueDark}));
    p.drawEllipse(emblem);
    // The glyph is inset by 10 on every side, 26 pixels across inside the 46-pixel disc.
    drawGlyph(p, Glyph::Cross, emblem.adjusted(10, 10, -10, -10), tone::kWhite, 1.8);

    // A large pale glyph at alpha 60 in the lower left of the body.
    drawGlyph(p, Glyph::Consult, QRectF(70, 140, 150, 150), hex(0x21AFF3, 60), 3);

    // The admission-ticket field; the screen's borderless edit sits exactly on it.
    const QRectF field(380.5, 169.5, 201, 37);
    p.setPen(hex(0xB9CCDD));
    p.setBrush(tone::kWhite);
    p.drawRoundedRect(field, 4, 4);
    // A lighter one-pixel line just inside the field's top edge.
    p.fillRect(QRectF(382, 171, 198, 1), hex(0xE8EEF3));
    p.end();
    album.push_back({QStringLiteral("login_panel.png"), image});
}

void paintCandidatePanel(Album& album) {
    QImage image = canvas(420, 480);
    QPainter p(&image);
    prepare(p);
    // Kept to clip the button strip further down.
    const QPainterPath shape = drawCard(p, image.size(), 44);
    drawGlyph(p, Glyph::Consult, QRectF(18, 12, 22, 22), tone::kBlueDark, 1.8);
    drawLine(p, QRectF(48, 4, 200, 40), QStringLiteral("考生信息"), uiFont(16, true),
             tone::kBlueDeep, Qt::AlignLeft);

    // The photo placeholder, right of the first rows of particulars.
    const QRectF photo(292.5, 62.5, 107, 135);
    p.setPen(QPen(hex(0xB9CCDD), 1, Qt::DashLine));
    p.setBrush(tone::kPaper);
    p.drawRect(photo);
    p.save();
    // Clipped just inside the dashed border, so the lower circle, which reaches y 236, is cut at
    // the photo's bottom edge without covering the border.
    p.setClipRect(photo.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xC8D6E3));
    p.drawEllipse(QPointF(346, 112), 21, 23);
    p.drawEllipse(QPointF(346, 192), 44, 44);
    p.restore();
    drawLine(p, QRectF(292, 202, 108, 20), QStringLiteral("考生照片"), uiFont(12), tone::kMuted);

    // The strip the two picture buttons stand on.
    p.save();
    p.setClipPath(shape);
    // The strip runs from y 400 to the bottom and is clipped to the card, so the card's lower
    // rounded corners stay.
    p.fillRect(QRectF(0, 400, 420, 80), hex(0xF2F5F8));
    p.fillRect(QRectF(0, 400, 420, 1), tone::kLine);
    p.restore();
    p.end();
    album.push_back({QStringLiteral("candidate_panel.png"), image});
}

// A small key as the exam window shows it, in the toolbar's blue; its width.
qreal drawKey(QPainter& p, QPointF topLeft, const QString& label) {
    const QFont font = uiFont(11);
    // Width is the rounded text advance plus 6 pixels of padding on each side; height is fixed at
    // 20.
    const QRectF key(topLeft, QSizeF(std::round(advance(font, label)) + 12, 20));
    p.setPen(hex(0x0C73B5));
    p.setBrush(gradientOf(key, band::kToolbar));
    p.drawRoundedRect(key.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    drawLine(p, key, label, font, tone::kWhite);
    // Returning the width lets callers place keys one after another.
    return key.width();
}

void paintGuide(Album& album) {
    QImage image = canvas(205, 295);
    QPainter p(&image);
    prepare(p);
    const QRectF card(0.5, 0.5, 204, 294);
    p.setPen(hex(0xFFFFFF, 120));
    p.setBrush(hex(0xFFFFFF, 242));
    p.drawRoundedRect(card, 8, 8);
    drawGlyph(p, Glyph::Outline, QRectF(14, 12, 20, 20), tone::kBlueDark, 1.8);
    drawLine(p, QRectF(40, 6, 150, 32), QStringLiteral("操作说明"), uiFont(15, true),
             tone::kBlueDeep, Qt::AlignLeft);
    p.fillRect(QRectF(12, 44, 181, 1), tone::kLine);

    const QFont text = uiFont(12);
    const qreal left = 26;
    const auto bullet = [&](qreal y) {
        p.setPen(Qt::NoPen);
        p.setBrush(tone::kBlue);
        p.drawEllipse(QPointF(16, y + 10), 2.5, 2.5);
    };
    const auto words = [&](qreal x, qreal y, const QString& s) {
        drawLine(p, QRectF(x, y, 205 - x, 20), s, text, tone::kInk, Qt::AlignLeft);
    };

    // Each line: the keys it explains, then what they do.
    const struct {
        std::vector<QString> keys;
        QString text;
    } lines[] = {
        {{}, QStringLiteral("所有按键均可用鼠标操作")},
        {{QStringLiteral("上一题"), QStringLiteral("下一题")}, QStringLiteral("切换试题")},
        {{QStringLiteral("计算器")}, QStringLiteral("打开计算器")},
        {{QStringLiteral("交卷")}, QStringLiteral("提交试卷并评分")},
    };
    // Lines are 41 pixels apart from y 60, so the four listed lines sit at 60, 101, 142 and 183
    // and the state row at 224.
    qreal y = 60;
    for (const auto& line : lines) {
        bullet(y);
        qreal x = left;
        for (const QString& key : line.keys)
            x += drawKey(p, QPointF(x, y), key) + 4;
        words(line.keys.empty() ? x : x + 2, y, line.text);
        y += 41;
    }

    // The answer states in the colours of the exam window's navigator.
    bullet(y);
    const struct {
        QColor fill;
        const char* label;
    } states[] = {{hex(0x008000), "已答"}, {hex(0xFF0000), "在答"}, {hex(0xF0F0F0), "未答"}};
    // Three swatches 54 pixels apart, each label 18 pixels right of its 13-pixel box.
    qreal x = left;
    for (const auto& state : states) {
        p.setPen(hex(0x8FA9BF));
        p.setBrush(state.fill);
        p.drawRect(QRectF(x + 0.5, y + 4.5, 13, 13));
        words(x + 18, y + 1, QString::fromUtf8(state.label));
        x += 54;
    }
    // A second line under the swatches at the same indent, with no bullet of its own.
    words(left, y + 28, QStringLiteral("表示答题状态"));
    p.end();
    album.push_back({QStringLiteral("exam_guide.png"), image});
}

// A glyph and a label side by side, the pair centred in `face`; the glyph leads unless it points
// onwards.
void drawIconLabel(QPainter& p, const QRectF& face, Glyph glyph, qreal glyphSize, qreal stroke,
                   const QString& label, const QFont& font, const QColor& ink,
                   bool glyphLast = false) {
    // Glyph, a 7-pixel gap and label are centred as one block with its left edge rounded; for a
    // 20-pixel glyph, a 64-pixel label and a face centred at 56.5 the block starts at 11, putting
    // the label at 38, or with glyphLast the glyph at 82.
    const qreal gap = 7;
    const qreal width = advance(font, label);
    const qreal left = std::round(face.center().x() - (glyphSize + gap + width) / 2);
    const qreal glyphLeft = glyphLast ? left + width + gap : left;
    const qreal labelLeft = glyphLast ? left : left + glyphSize + gap;
    drawGlyph(p, glyph, QRectF(glyphLeft, face.center().y() - glyphSize / 2, glyphSize, glyphSize),
              ink, stroke);
    drawLine(p, QRectF(labelLeft, face.top(), width + 2, face.height()), label, font, ink,
             Qt::AlignLeft);
}

void paintCandidateButtons(Album& album) {
    const struct {
        QString name;
        QString label;
        Glyph glyph;
        bool primary;
    } buttons[] = {
        {QStringLiteral("relogin.png"), QStringLiteral("重新登录"), Glyph::Again, false},
        {QStringLiteral("start_exam.png"), QStringLiteral("开始考试"), Glyph::Play, true},
    };
    for (const auto& b : buttons) {
        QImage image = canvas(115, 51);
        QPainter p(&image);
        prepare(p);
        // The 111 × 45 face sits 2 pixels inside the 115 × 51 canvas, leaving room for the shadow
        // offset 1 pixel down.
        const QRectF face(2, 2, 111, 45);
        // The primary button's shadow has twice the alpha, 60 against 30.
        dropShadow(p, face.translated(0, 1), 6, hex(0x0F7FC4, b.primary ? 60 : 30), 2);
        p.setPen(b.primary ? tone::kBlueDark : hex(0xC3CDD7));
        // Primary: bright blue gradient, dark blue outline and white ink; the other: plain band,
        // grey outline and dark blue ink.
        p.setBrush(gradientOf(face, b.primary ? Band{hex(0x3EC1F8), hex(0x0F84CC)} : band::kPlain));
        p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        drawIconLabel(p, face, b.glyph, 20, 1.8, b.label, uiFont(16, true),
                      b.primary ? tone::kWhite : tone::kBlueDark);
        p.end();
        album.push_back({b.name, image});
    }
}

}  // namespace

void paintExamScreens(Album& album) {
    // Both room backgrounds come from the same painter at different sizes, which its
    // fraction-based layout allows.
    paintRoomBackground(album, QStringLiteral("login_bg.jpg"), QSize(1080, 740));
    paintRoomBackground(album, QStringLiteral("candidate_bg.jpg"), QSize(1146, 697));
    paintSeatPictures(album);
    paintDataBadge(album);
    paintLoginPanel(album);
    paintCandidatePanel(album);
    paintGuide(album);
    paintCandidateButtons(album);
}

// A light vertical background followed by five toolbar buttons, each its own 113 × 45 image.
void paintExamWindow(Album& album) {
    QImage bg = canvas(1024, 640);
    QPainter p(&bg);
    prepare(p);
    fillBand(p, bg.rect(), Band{hex(0xF8FBFD), hex(0xEAF1F7)});
    p.end();
    album.push_back({QStringLiteral("exam_bg.jpg"), bg});

    const struct {
        QString name;
        QString label;
        Glyph glyph;
    } buttons[] = {
        {QStringLiteral("exam_prev.png"), QStringLiteral("上一题"), Glyph::Previous},
        {QStringLiteral("exam_next.png"), QStringLiteral("下一题"), Glyph::Next},
        {QStringLiteral("exam_flag.png"), QStringLiteral("标记"), Glyph::Flag},
        {QStringLiteral("exam_calc.png"), QStringLiteral("计算器"), Glyph::Calculator},
        {QStringLiteral("exam_handin.png"), QStringLiteral("交卷"), Glyph::HandIn},
    };
    for (const auto& b : buttons) {
        QImage image = canvas(113, 45);
        QPainter bp(&image);
        prepare(bp);
        // A half-pixel face keeps the dark one-pixel border sharp; the translucent white border
        // one pixel inside gives an inner highlight.
        const QRectF face(0.5, 0.5, 112, 44);
        bp.setPen(hex(0x0C73B5));
        bp.setBrush(gradientOf(face, band::kToolbar));
        bp.drawRoundedRect(face, 5, 5);
        bp.setPen(hex(0xFFFFFF, 70));
        bp.setBrush(Qt::NoBrush);
        bp.drawRoundedRect(face.adjusted(1, 1, -1, -1), 4, 4);
        // Only the next button puts its glyph after the label.
        drawIconLabel(bp, face, b.glyph, 20, 2, b.label, uiFont(15), tone::kWhite,
                      b.glyph == Glyph::Next);
        bp.end();
        album.push_back({b.name, image});
    }
}

}  // namespace kv::paint

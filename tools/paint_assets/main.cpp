// paint_assets: paints the program's pictures (splash, window chrome, toolbar, home panel, dialogs,
// tree nodes, the program icon, the simulated exam's screens and window, the error feedback
// window) into a folder.
//
//   paint_assets OUT_DIR [NAME]...
//
// Given names, it fails unless it paints exactly those, so that the build's list of outputs and the
// painter cannot drift apart.

#include "exam_pictures.h"
#include "feedback_picture.h"
#include "glyphs.h"
#include "kit.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace kv::paint;

// A 523 by 285 splash: a diagonal gradient, a white glow fading to nothing 340 pixels from near
// the top left, a faint motif on the right, the name and subtitle, and a fixed loading bar. The
// gradient covers every pixel, so nothing is lost when it is saved as JPEG.
void paintSplash(Album& album) {
    QImage image = canvas(523, 285);
    QPainter p(&image);
    prepare(p);
    QLinearGradient sky(0, 0, 523, 285);
    sky.setColorAt(0, hex(0x2CB8F6));
    sky.setColorAt(1, hex(0x0C6FB0));
    p.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(110, 30), 340);
    glow.setColorAt(0, hex(0xFFFFFF, 60));
    glow.setColorAt(1, hex(0xFFFFFF, 0));
    p.fillRect(image.rect(), glow);

    // The pharmacy motif fills the right half, quiet enough to leave the name in front.
    drawGlyph(p, Glyph::Molecule, QRectF(292, 14, 120, 120), hex(0xFFFFFF, 70), 3);
    // The capsule is drawn last and most opaque, so it sits in front of the molecule and cross.
    drawGlyph(p, Glyph::Cross, QRectF(462, 196, 36, 36), hex(0xFFFFFF, 110), 2.5);
    drawGlyph(p, Glyph::Capsule, QRectF(330, 50, 170, 170), hex(0xFFFFFF, 235), 4);

    // A 56-pixel bold name set from x 38, with a short white rule under it before the subtitle.
    drawLine(p, QRectF(38, 62, 300, 70), QStringLiteral("Korvani"), uiFont(56, true), tone::kWhite,
             Qt::AlignLeft);
    p.setPen(Qt::NoPen);
    p.setBrush(hex(0xFFFFFF, 210));
    p.drawRoundedRect(QRectF(42, 138, 44, 4), 2, 2);
    drawLine(p, QRectF(40, 150, 300, 30), QStringLiteral("执业药师资格考试 · 智能题库"), uiFont(19),
             hex(0xFFFFFF, 240), Qt::AlignLeft);

    drawLine(p, QRectF(40, 226, 300, 20), QStringLiteral("正在加载题库…"), uiFont(12),
             hex(0xFFFFFF, 220), Qt::AlignLeft);
    p.setBrush(hex(0xFFFFFF, 60));
    // The bar is part of the picture: a faint 443-pixel track and a 160-pixel fill over it.
    p.drawRoundedRect(QRectF(40, 252, 443, 3), 1.5, 1.5);
    p.setBrush(hex(0xFFFFFF, 220));
    p.drawRoundedRect(QRectF(40, 252, 160, 3), 1.5, 1.5);
    p.end();
    album.push_back({QStringLiteral("Splash.jpg"), image});
}

// Glyphs on transparent or on a title-bar face: the window controls and the message box's close.
void paintControls(Album& album) {
    struct Control {
        QString name;
        QSize size;
        Glyph glyph;
        // Null leaves the canvas transparent; otherwise the button face is filled with this band
        // first.
        const Band* face;  // none: transparent
    };
    // Every title-bar button is 27 by 22.
    const QSize titleButton(27, 22);
    std::vector<Control> controls = {
        {QStringLiteral("max1.png"), titleButton, Glyph::Maximise, nullptr},
        {QStringLiteral("max2.png"), titleButton, Glyph::Restore, nullptr},
        {QStringLiteral("msg_close.png"), QSize(28, 33), Glyph::Close, nullptr},
    };
    const struct {
        QString name;
        Glyph glyph;
    } titleGlyphs[] = {{QStringLiteral("imgMin"), Glyph::Minimise},
                       {QStringLiteral("imgMax"), Glyph::Maximise},
                       {QStringLiteral("imgClose"), Glyph::Close}};
    const struct {
        QString suffix;
        const Band* face;
    } states[] = {{QStringLiteral("_1.png"), nullptr},
                  {QStringLiteral("_2.jpg"), &band::kTitleHover},
                  {QStringLiteral("_3.jpg"), &band::kTitlePressed}};
    // Three glyphs times three states adds nine pictures, e.g. imgMin_1.png, imgMin_2.jpg and
    // imgMin_3.jpg, for twelve in all. Only the normal state has no face, so it stays a
    // transparent PNG; the hover and pressed faces are opaque and saved as JPEG.
    for (const auto& g : titleGlyphs)
        for (const auto& s : states)
            controls.push_back({g.name + s.suffix, titleButton, g.glyph, s.face});

    for (const Control& c : controls) {
        QImage image = canvas(c.size.width(), c.size.height());
        QPainter p(&image);
        prepare(p);
        if (c.face)
            fillBand(p, image.rect(), *c.face);
        // Integer division puts the 12-pixel box on whole pixels, so the 12-unit grid's .5 lines
        // stay on pixel centres. Example: 27 by 22 gives 7, 5; the 28 by 33 close gives 8, 10.
        const QRectF box((c.size.width() - 12) / 2, (c.size.height() - 12) / 2, 12, 12);
        // Diagonals look thinner than straight lines of the same width.
        drawGlyph(p, c.glyph, box, tone::kWhite, c.glyph == Glyph::Close ? 1.4 : 1.0);
        p.end();
        album.push_back({c.name, image});
    }
}

// Paints the message box's two marks at 32 and 64 pixels, its background, and its two push
// buttons.
void paintMessageBox(Album& album) {
    const struct {
        QString name;
        int size;
        Glyph glyph;
    } marks[] = {{QStringLiteral("MInfo.ico"), 32, Glyph::InfoMark},
                 {QStringLiteral("MInfo.png"), 64, Glyph::InfoMark},
                 {QStringLiteral("MQuestion.ico"), 32, Glyph::QuestionMark},
                 {QStringLiteral("MQuestion.png"), 64, Glyph::QuestionMark}};
    for (const auto& m : marks) {
        QImage image = canvas(m.size, m.size);
        QPainter p(&image);
        prepare(p);
        // One twenty-fourth of the size is one unit of the glyph's 24-unit grid: 1.33 pixels at 32
        // and 2.67 at 64. The disc is inset by that much, and the white pen straddles its edge by
        // 0.75 of it, staying inside the canvas.
        const qreal rim = m.size / 24.0;
        const QRectF disc = QRectF(0, 0, m.size, m.size).adjusted(rim, rim, -rim, -rim);
        // The white rim keeps the small one apart from the blue title bar it sits on.
        p.setPen(QPen(tone::kWhite, rim * 1.5));
        p.setBrush(gradientOf(disc, Band{tone::kBlue, tone::kBlueDark}));
        p.drawEllipse(disc);
        // The glyph gets the full square, not the disc, so its coordinates match the 24-unit grid.
        // Its stroke is 8.5% of the size, 2.72 pixels at 32.
        drawGlyph(p, m.glyph, QRectF(0, 0, m.size, m.size), tone::kWhite, m.size * 0.085);
        p.end();
        album.push_back({m.name, image});
    }

    QImage box = canvas(477, 292, tone::kWhite);
    QPainter p(&box);
    prepare(p);
    fillBand(p, QRectF(0, 0, 477, 33), band::kTitle);
    // A grey strip from y 194 to the bottom, under a one-pixel separator, for the buttons.
    p.fillRect(QRectF(0, 194, 477, 98), hex(0xF2F5F8));
    p.fillRect(QRectF(0, 194, 477, 1), tone::kLine);
    // The box has no window frame, so it draws its own edge.
    p.setPen(tone::kBlueDark);
    // The half-pixel offset and the 476 by 291 size put the frame on the centres of the outermost
    // pixel rows and columns.
    p.drawRect(QRectF(0.5, 0.5, 476, 291));
    p.end();
    album.push_back({QStringLiteral("msgbox_bg.png"), box});

    const struct {
        QString name;
        QString label;
        Band face;
        QColor edge;
        QColor text;
    } pushes[] = {
        {QStringLiteral("msg_ok.png"), QStringLiteral("确定"), band::kPrimary, tone::kBlueDark,
         tone::kWhite},
        {QStringLiteral("msg_cancel.png"), QStringLiteral("取消"), band::kPlain, hex(0xC3CDD7),
         tone::kInk},
    };
    // Each button is 120 by 35; the face is inset half a pixel so its one-pixel edge is sharp, and
    // the label is centred by drawLine's default alignment.
    for (const auto& b : pushes) {
        QImage image = canvas(120, 35);
        QPainter bp(&image);
        prepare(bp);
        const QRectF face(0.5, 0.5, 119, 34);
        bp.setPen(b.edge);
        bp.setBrush(gradientOf(face, b.face));
        bp.drawRoundedRect(face, 4, 4);
        drawLine(bp, face, b.label, uiFont(15), b.text);
        bp.end();
        album.push_back({b.name, image});
    }
}

// The bar is only a filled band, so its painter skips prepare.
void paintTitleBar(Album& album) {
    QImage bar = canvas(1033, 34);
    QPainter p(&bar);
    fillBand(p, bar.rect(), band::kTitle);
    p.end();
    album.push_back({QStringLiteral("title_bg.jpg"), bar});

    QImage logo = canvas(183, 23);
    QPainter lp(&logo);
    prepare(lp);
    // A 23-pixel box on the 24-unit grid draws the capsule at nearly one unit per pixel.
    drawGlyph(lp, Glyph::Capsule, QRectF(0, 0, 23, 23), tone::kWhite, 1.5);
    const QString name = QStringLiteral("Korvani");
    const QFont nameFont = uiFont(15, true);
    drawLine(lp, QRectF(29, 0, 150, 23), name, nameFont, tone::kWhite, Qt::AlignLeft);
    // The subtitle starts 6 pixels after the measured width of the name, so the gap holds whatever
    // the font's metrics.
    drawLine(lp, QRectF(29 + advance(nameFont, name) + 6, 0, 100, 23), QStringLiteral("医药题库"),
             uiFont(14), hex(0xFFFFFF, 235), Qt::AlignLeft);
    lp.end();
    album.push_back({QStringLiteral("logo.png"), logo});
}

// Eight tools times three states gives 24 pictures, each repainting the toolbar band so it matches
// the bar behind it.
void paintToolbar(Album& album) {
    QImage bar = canvas(1033, 113);
    QPainter p(&bar);
    fillBand(p, bar.rect(), band::kToolbar);
    p.end();
    album.push_back({QStringLiteral("toolbar_bg.jpg"), bar});

    const struct {
        QString name;
        int width;
        QString label;
        Glyph glyph;
    } tools[] = {
        {QStringLiteral("Img_HomePage"), 110, QStringLiteral("首页"), Glyph::House},
        {QStringLiteral("Img_KaoSTK"), 111, QStringLiteral("考试题库"), Glyph::BookStack},
        {QStringLiteral("Img_KaoSTG"), 111, QStringLiteral("考试大纲"), Glyph::Outline},
        {QStringLiteral("Img_MySC"), 111, QStringLiteral("我的收藏"), Glyph::Star},
        {QStringLiteral("ImgPeopleMachine"), 111, QStringLiteral("人机对话"), Glyph::Consult},
        {QStringLiteral("Img_ProblemSearch"), 111, QStringLiteral("试题查询"), Glyph::Magnifier},
        {QStringLiteral("Img_ErrorProblem"), 111, QStringLiteral("错题题库"), Glyph::WrongBook},
        {QStringLiteral("Img_SoftUpdate"), 111, QStringLiteral("软件升级"), Glyph::Upgrade},
    };
    const struct {
        QString suffix;
        QColor wash;  // over the toolbar's own gradient, inset so the edges still match it
        QColor rim;
        qreal shift;
    } states[] = {
        {QStringLiteral("_1.jpg"), Qt::transparent, Qt::transparent, 0},
        {QStringLiteral("_2.jpg"), hex(0xFFFFFF, 48), hex(0xFFFFFF, 120), 0},
        {QStringLiteral("_3.jpg"), hex(0x04406B, 70), hex(0x04406B, 90), 1},
    };
    // In the normal state the rim and wash are transparent, so the rounded rectangle adds nothing.
    for (const auto& t : tools) {
        for (const auto& s : states) {
            QImage image = canvas(t.width, 113);
            QPainter tp(&image);
            prepare(tp);
            fillBand(tp, image.rect(), band::kToolbar);
            tp.setPen(s.rim);
            tp.setBrush(s.wash);
            tp.drawRoundedRect(QRectF(4.5, 5.5, t.width - 9, 102), 6, 6);
            // The translate comes after the rounded rectangle, so in the pressed state only the
            // glyph and label move 1 pixel down and right.
            tp.translate(s.shift, s.shift);
            // Example: width 111 gives floor(31.5) = 31, keeping the 48-pixel glyph box on whole
            // pixels.
            const qreal left = std::floor((t.width - 48) / 2.0);
            drawGlyph(tp, t.glyph, QRectF(left, 16, 48, 48), tone::kWhite, 2.6);
            drawLine(tp, QRectF(0, 74, t.width, 24), t.label, uiFont(15), tone::kWhite);
            tp.end();
            album.push_back({t.name + s.suffix, image});
        }
    }
}

// Paints the home panel's background and every piece laid over it: link buttons, captions, rules,
// small buttons and the start button.
void paintHome(Album& album) {
    QImage bg = canvas(1033, 526);
    QPainter p(&bg);
    prepare(p);
    fillBand(p, bg.rect(), Band{hex(0xF6F9FC), hex(0xE8EFF5)});
    drawGlyph(p, Glyph::Molecule, QRectF(26, 60, 168, 168), hex(0x21AFF3, 30), 3);
    drawGlyph(p, Glyph::Capsule, QRectF(18, 280, 186, 186), hex(0x21AFF3, 28), 3);

    // One card: the countdown and links on the left (220..740), the button column on the right.
    const QRectF card(220, 28, 760, 470);
    // The shadow is drawn first so the card's white fill covers all of it except the fringe
    // outside the card.
    dropShadow(p, card, 8, hex(0x0F7FC4, 36), 6);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    p.fillPath(shape, tone::kWhite);
    p.save();
    // The clip keeps the right column and the 3-pixel accent strip inside the rounded corners;
    // restore lifts it before the separator and border.
    p.setClipPath(shape);
    p.fillRect(QRectF(740, card.top(), 240, card.height()), hex(0xF4F8FC));
    QLinearGradient accent(card.topLeft(), card.topRight());
    accent.setColorAt(0, tone::kBlue);
    accent.setColorAt(1, tone::kBlueDark);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), 3), accent);
    p.restore();
    // The separator starts under the accent strip so it does not cut through it.
    p.fillRect(QRectF(740, card.top() + 3, 1, card.height() - 3), tone::kLine);
    p.setPen(hex(0xD8E2EB));
    p.setBrush(Qt::NoBrush);
    // Drawn last, inset half a pixel, so the one-pixel border lies on pixel centres over the
    // fills.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    drawGlyph(p, Glyph::Molecule, QRectF(600, 380, 110, 110), hex(0x21AFF3, 22), 2);
    p.end();
    album.push_back({QStringLiteral("home_bg.jpg"), bg});

    const struct {
        QString name;
        QString label;
        Glyph glyph;
    } spots[] = {
        {QStringLiteral("on_line_problem.png"), QStringLiteral("在线题库"), Glyph::Globe},
        {QStringLiteral("Img_phone.png"), QStringLiteral("手机版"), Glyph::Phone},
        {QStringLiteral("img_study_notes.png"), QStringLiteral("学习笔记"), Glyph::Notes},
        {QStringLiteral("Image1.png"), QStringLiteral("数据备份"), Glyph::Backup},
        {QStringLiteral("Image12.png"), QStringLiteral("数据还原"), Glyph::RestoreData},
    };
    for (const auto& s : spots) {
        QImage image = canvas(206, 35);
        QPainter sp(&image);
        prepare(sp);
        const QRectF face(0.5, 0.5, 205, 34);
        sp.setPen(hex(0xC9DEEE));
        sp.setBrush(gradientOf(face, Band{tone::kWhite, hex(0xEEF5FB)}));
        sp.drawRoundedRect(face, 6, 6);
        // Icons and labels start at one x, so the column lines up whatever the label's length.
        drawGlyph(sp, s.glyph, QRectF(56, 7.5, 20, 20), tone::kBlueDark, 1.7);
        drawLine(sp, QRectF(86, 0, 116, 35), s.label, uiFont(15), tone::kInk, Qt::AlignLeft);
        sp.end();
        album.push_back({s.name, image});
    }

    const struct {
        QString name;
        QSize size;
        QString text;
        int pixels;
        QColor colour;
        std::optional<Glyph> glyph;  // with a glyph the line is set from the left
    } captions[] = {
        {QStringLiteral("imgImg_WenZi.png"), QSize(150, 36), QStringLiteral("距离考试还有"), 22,
         tone::kBlueDeep, std::nullopt},
        {QStringLiteral("Image13.png"), QSize(30, 36), QStringLiteral("天"), 22, tone::kBlueDeep,
         std::nullopt},
        {QStringLiteral("Image7.png"), QSize(360, 36), QStringLiteral("在线商城"), 18, tone::kInk,
         Glyph::Cart},
        {QStringLiteral("Image8.png"), QSize(360, 36), QStringLiteral("在线客服"), 18, tone::kInk,
         Glyph::Headset},
    };
    for (const auto& c : captions) {
        QImage image = canvas(c.size.width(), c.size.height());
        QPainter cp(&image);
        prepare(cp);
        const QRectF whole(QPointF(0, 0), QSizeF(c.size));
        // With a glyph, the icon sits at x 14 and the text starts at x 46; without one, the text
        // is centred in the whole image.
        if (c.glyph) {
            drawGlyph(cp, *c.glyph, QRectF(14, 7, 22, 22), tone::kBlue, 1.8);
            drawLine(cp, whole.adjusted(46, 0, 0, 0), c.text, uiFont(c.pixels), c.colour,
                     Qt::AlignLeft);
        } else {
            drawLine(cp, whole, c.text, uiFont(c.pixels), c.colour);
        }
        cp.end();
        album.push_back({c.name, image});
    }

    // Two identical one-pixel rules. The colour fades in over the first 8% and out over the last
    // 8%, about 39 pixels at each end of 485.
    for (const QString& name : {QStringLiteral("Image10.png"), QStringLiteral("Image17.png")}) {
        QImage image = canvas(485, 1);
        QPainter lp(&image);
        QLinearGradient fade(0, 0, 485, 0);
        fade.setColorAt(0, hex(0xD4DDE6, 0));
        fade.setColorAt(0.08, hex(0xD4DDE6));
        fade.setColorAt(0.92, hex(0xD4DDE6));
        fade.setColorAt(1, hex(0xD4DDE6, 0));
        lp.fillRect(image.rect(), fade);
        lp.end();
        album.push_back({name, image});
    }

    const struct {
        QString name;
        QString label;
        bool primary;
    } links[] = {{QStringLiteral("Image14.png"), QStringLiteral("查看详情"), false},
                 {QStringLiteral("Image15.png"), QStringLiteral("立即咨询"), true}};
    for (const auto& l : links) {
        QImage image = canvas(120, 30);
        QPainter lp(&image);
        prepare(lp);
        const QRectF face(0.5, 0.5, 119, 29);
        const QColor ink = l.primary ? tone::kWhite : tone::kBlueDark;
        lp.setPen(l.primary ? tone::kBlueDark : tone::kBlue);
        if (l.primary)
            lp.setBrush(gradientOf(face, band::kPrimary));
        else
            lp.setBrush(tone::kWhite);
        lp.drawRoundedRect(face, 14.5, 14.5);
        const QFont font = uiFont(13);
        const qreal width = advance(font, l.label);
        // The label and chevron are centred together, with the chevron counted as 14 pixels.
        // Example: a label 52 wide gives left = round((120 - 52 - 14) / 2) = 27, and the chevron
        // box starts at 82.
        const qreal left = std::round((120 - width - 14) / 2);
        drawLine(lp, QRectF(left, 0, width, 30), l.label, font, ink, Qt::AlignLeft);
        drawGlyph(lp, Glyph::Chevron, QRectF(left + width + 3, 10, 10, 10), ink, 1.5);
        lp.end();
        album.push_back({l.name, image});
    }

    QImage start = canvas(261, 68);
    QPainter cp(&start);
    prepare(cp);
    // The face is inset in the 261 by 68 canvas to leave room for the shadow, which is moved 3
    // pixels down.
    const QRectF face(6, 3, 249, 56);
    dropShadow(cp, face.translated(0, 3), 12, hex(0x0F7FC4, 70), 5);
    cp.setPen(Qt::NoPen);
    cp.setBrush(gradientOf(face, Band{hex(0x3EC1F8), hex(0x0F84CC)}));
    cp.drawRoundedRect(face, 12, 12);
    cp.setPen(QPen(hex(0xFFFFFF, 70), 1));
    cp.setBrush(Qt::NoBrush);
    cp.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 10.5, 10.5);
    const QString label = QStringLiteral("开始学习");
    const QFont font = uiFont(24, true);
    const qreal width = advance(font, label);
    // The 30-pixel play glyph, a 12-pixel gap and the label are centred as one group. Example: a
    // label 96 wide gives left = round(130.5 - 69) = 62, with the label starting at 104.
    const qreal left = std::round(face.center().x() - (30 + 12 + width) / 2);
    drawGlyph(cp, Glyph::Play, QRectF(left, face.center().y() - 15, 30, 30), tone::kWhite, 2.2);
    drawLine(cp, QRectF(left + 42, face.top(), width, face.height()), label, font, tone::kWhite,
             Qt::AlignLeft);
    cp.end();
    album.push_back({QStringLiteral("Img_Mnks.png"), start});
}

// Two windows, backup and restore, share one layout and differ only in size and note; a small
// browse button follows.
void paintDataWindows(Album& album) {
    const struct {
        QString name;
        QSize size;
        QString note;
    } windows[] = {
        {QStringLiteral("backup_bg.jpg"), QSize(400, 200),
         QStringLiteral("提示：重装系统或重装软件之前，请先备份数据，以免丢失做题记录、收藏、"
                        "笔记等个人数据。")},
        {QStringLiteral("restore_bg.jpg"), QSize(398, 199),
         QStringLiteral("提示：重装系统或重装软件之后，请选择之前备份的数据文件进行还原，恢复做题"
                        "记录、收藏、笔记等个人数据。")},
    };
    for (const auto& w : windows) {
        const qreal width = w.size.width();
        const qreal height = w.size.height();
        QImage image = canvas(w.size.width(), w.size.height());
        QPainter p(&image);
        prepare(p);
        fillBand(p, image.rect(), Band{tone::kWhite, hex(0xF7FAFC)});
        QLinearGradient accent(0, 0, width, 0);
        accent.setColorAt(0, tone::kBlue);
        accent.setColorAt(1, tone::kBlueDark);
        p.fillRect(QRectF(0, 0, width, 4), accent);
        drawLine(p, QRectF(8, 33, 80, 22), QStringLiteral("数据备份文件"), uiFont(13), tone::kInk,
                 Qt::AlignLeft);

        // The note box spans y 70 to 160, ending just above the button strip at 166; its text
        // wraps inside a 12 by 8 pixel inset and is centred vertically.
        const QRectF note(8, 70, width - 16, 90);
        p.setPen(hex(0xD3E6F4));
        p.setBrush(hex(0xF2F8FD));
        p.drawRoundedRect(note.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(uiFont(12));
        p.setPen(tone::kMuted);
        p.drawText(note.adjusted(12, 8, -12, -8),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, w.note);

        // The strip under the window's two buttons.
        p.fillRect(QRectF(0, 166, width, height - 166), hex(0xF0F4F8));
        p.fillRect(QRectF(0, 166, width, 1), tone::kLine);
        p.end();
        album.push_back({w.name, image});
    }

    QImage browse = canvas(23, 22);
    QPainter p(&browse);
    prepare(p);
    const QRectF face(0.5, 0.5, 22, 21);
    p.setPen(hex(0xC3CDD7));
    p.setBrush(gradientOf(face, band::kPlain));
    p.drawRoundedRect(face, 3, 3);
    // A 16-pixel box on the 24-unit grid draws the folder at two thirds of a pixel per unit.
    drawGlyph(p, Glyph::Folder, QRectF(3.5, 3, 16, 16), tone::kBlueDark, 1.3);
    p.end();
    album.push_back({QStringLiteral("browse.png"), browse});
}

void paintTreeAndIcon(Album& album) {
    const struct {
        QString name;
        Glyph glyph;
    } nodes[] = {{QStringLiteral("tree_0.png"), Glyph::BookClosed},
                 {QStringLiteral("tree_1.png"), Glyph::BookOpen},
                 {QStringLiteral("tree_2.png"), Glyph::Page},
                 {QStringLiteral("tree_3.png"), Glyph::PageSelected}};
    for (const auto& n : nodes) {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        prepare(p);
        // These four glyphs use their own colours and pen widths, so the ink and stroke passed
        // here do not show.
        drawGlyph(p, n.glyph, QRectF(0, 0, 16, 16), tone::kBlue, 1);
        p.end();
        album.push_back({n.name, image});
    }

    // The program's icon in the sizes of the desktop's icon theme, drawn on a 64-unit grid.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage icon = canvas(size, size);
        QPainter p(&icon);
        prepare(p);
        // Everything below is placed on the 64-unit grid and then scaled. Example: at 16 pixels
        // the scale is 0.25, so the 60-unit tile is 15 pixels and the capsule's 3-unit stroke is
        // 0.75 pixels.
        p.scale(size / 64.0, size / 64.0);
        const QRectF tile(2, 2, 60, 60);
        QLinearGradient sky(tile.topLeft(), tile.bottomRight());
        sky.setColorAt(0, hex(0x35BDF7));
        sky.setColorAt(1, tone::kBlueDark);
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRoundedRect(tile, 14, 14);
        drawGlyph(p, Glyph::Capsule, QRectF(12, 12, 44, 44), tone::kWhite, 3);
        drawGlyph(p, Glyph::Cross, QRectF(9, 9, 20, 20), hex(0xFFFFFF, 200), 1.6);
        p.end();
        album.push_back({QStringLiteral("korvani-%1.png").arg(size), icon});
    }
}

// The writer's format comes from the name's lowercase suffix, with jpg mapped to the jpeg writer.
// JPEGs are converted to RGB32 with no alpha and written at quality 95; every other format gets
// ARGB32 with straight alpha. A failed write prints the writer's error and returns false.
bool save(const QString& folder, const Picture& picture, QTextStream& err) {
    const QString suffix = QFileInfo(picture.name).suffix().toLower();
    const bool jpeg = suffix == QStringLiteral("jpg");
    QImageWriter writer(QDir(folder).filePath(picture.name),
                        jpeg ? QByteArrayLiteral("jpeg") : suffix.toLatin1());
    if (jpeg)
        writer.setQuality(95);
    const QImage image =
        picture.image.convertToFormat(jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (!writer.write(image)) {
        err << "paint_assets: cannot write " << picture.name << ": " << writer.errorString()
            << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Painting needs no display; the build may run where there is none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The first argument is the output folder; any others are the names the caller expects to be
    // painted. With no arguments at all it prints usage and exits with 2.
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty()) {
        err << "usage: paint_assets OUT_DIR [NAME]...\n";
        return 2;
    }
    const QString folder = args.takeFirst();

    // Without the CJK font every label would come out as empty boxes.
    const QString family = QFontInfo(uiFont(14)).family();
    if (!family.startsWith(QStringLiteral("Noto Sans CJK"))) {
        err << "paint_assets: the font Noto Sans CJK SC is missing (got " << family << ")\n";
        return 1;
    }

    // Every picture is painted into memory before anything is written, so a failed name check
    // leaves the folder untouched.
    Album album;
    paintSplash(album);
    paintControls(album);
    paintMessageBox(album);
    paintTitleBar(album);
    paintToolbar(album);
    paintHome(album);
    paintDataWindows(album);
    paintTreeAndIcon(album);
    paintExamScreens(album);
    paintExamWindow(album);
    paintFeedbackWindow(album);

    QStringList painted;
    for (const Picture& picture : album)
        painted << picture.name;
    painted.sort();
    // After sorting, removeDuplicates returns how many names it dropped; a name painted twice
    // would make one file overwrite the other.
    if (painted.removeDuplicates() > 0) {
        err << "paint_assets: a picture name is painted twice\n";
        return 1;
    }
    if (!args.isEmpty()) {
        // Sorting and dropping duplicates lets the two lists compare as sets. On a mismatch, every
        // extra name on either side is reported before exiting with 1.
        args.sort();
        args.removeDuplicates();
        if (args != painted) {
            for (const QString& name : args)
                if (!painted.contains(name))
                    err << "paint_assets: asked for " << name << ", which it does not paint\n";
            for (const QString& name : painted)
                if (!args.contains(name))
                    err << "paint_assets: paints " << name << ", which it was not asked for\n";
            return 1;
        }
    }

    // mkpath makes any missing parents as well and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        err << "paint_assets: cannot make " << folder << "\n";
        return 1;
    }
    // The first failed save stops the run, and files written before it stay in the folder.
    for (const Picture& picture : album)
        if (!save(folder, picture, err))
            return 1;
    return 0;
}

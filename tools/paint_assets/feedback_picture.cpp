#include "feedback_picture.h"

#include <QStringList>

namespace kv::paint {

namespace {

// A heading of the form with its accent mark, set from x.
void drawHeading(QPainter& p, qreal x, const QString& text) {
    p.fillRect(QRectF(x, 307, 3, 13), tone::kBlue);
    drawLine(p, QRectF(x + 8, 302, 300, 22), text, uiFont(14, true), tone::kBlueDeep,
             Qt::AlignLeft);
}

}  // namespace

// The window (997 × 514) lays its controls over this picture: the question's panel at 8, 8
// (980 × 287); the category boxes at x 16 and 206, from y 328 every 22 pixels, 20 high, each
// label 22 pixels right of its box's left edge; the note at 396, 328 (585 × 108); "确定" and "取消"
// from y 472.
void paintFeedbackWindow(Album& album) {
    QImage image = canvas(997, 514);
    QPainter p(&image);
    prepare(p);
    fillBand(p, image.rect(), Band{hex(0xF4F9FD), hex(0xDCEAF5)});

    const QRectF form(8.5, 300.5, 980, 145);
    p.setPen(hex(0xD3E2EE));
    p.setBrush(hex(0xFFFFFF, 200));
    p.drawRoundedRect(form, 4, 4);
    p.fillRect(QRectF(386, 308, 1, 130), tone::kLine);

    drawHeading(p, 16, QStringLiteral("其他错误反馈"));
    drawHeading(p, 396, QStringLiteral("错误的附加说明"));
    const QStringList labels = {
        QStringLiteral("试题图片不显示"),     QStringLiteral("试题不在考试大纲范围内"),
        QStringLiteral("试题不属于本学科"),   QStringLiteral("试题过于陈旧"),
        QStringLiteral("试题有错别字"),       QStringLiteral("解题思路与题干不符"),
        QStringLiteral("解题思路图片不显示"), QStringLiteral("解题思路与答案相互矛盾"),
        QStringLiteral("解题思路有错别字"),   QStringLiteral("试题与其他试题重复")};
    for (int i = 0; i < labels.size(); ++i)
        drawLine(p, QRectF((i < 5 ? 16 : 206) + 22, 328 + 22 * (i % 5), 160, 20), labels[i],
                 uiFont(13), tone::kInk, Qt::AlignLeft);

    drawLine(p, QRectF(0, 448, 997, 22),
             QStringLiteral("感谢您对我们的支持和帮助，您反馈的问题我们将尽快处理，并进行定期更新，"
                            "更新完成之后，您所反馈的问题将修改正确。"),
             uiFont(12), tone::kMuted);
    p.end();
    album.push_back({QStringLiteral("feedback_bg.jpg"), image});
}

}  // namespace kv::paint

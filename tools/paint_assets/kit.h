// What every picture shares: the palette, the fonts, gradients and text placement.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <vector>

namespace kv::paint {

// A painted picture and the file name it is saved under.
struct Picture {
    QString name;
    QImage image;
};
using Album = std::vector<Picture>;

// Colour from 0xRRGGBB.
QColor hex(unsigned rgb, int alpha = 255);

namespace tone {
inline const QColor kBlue = hex(0x21AFF3);
inline const QColor kBlueDark = hex(0x0F7FC4);
inline const QColor kBlueDeep = hex(0x0B5B91);  // headings on light backgrounds
inline const QColor kInk = hex(0x2A3642);       // body text
inline const QColor kMuted = hex(0x6F7D8B);     // notes
inline const QColor kLine = hex(0xDCE3EA);      // separators and borders
inline const QColor kPaper = hex(0xF3F7FA);     // light backgrounds
inline const QColor kRed = hex(0xE5484D);
inline const QColor kWhite = hex(0xFFFFFF);
}  // namespace tone

// A vertical gradient with optional one-pixel lines at its top and bottom edges.
struct Band {
    QColor top;
    QColor bottom;
    QColor topLine = Qt::transparent;
    QColor bottomLine = Qt::transparent;
};

namespace band {
// The title bar sits darker above the toolbar so the two read as separate bars.
inline const Band kTitle{hex(0x1892DA), hex(0x0F7FC4), hex(0xFFFFFF, 30), hex(0x0D74B4)};
inline const Band kToolbar{hex(0x26B1F3), hex(0x1390D6), hex(0xFFFFFF, 45), hex(0x0C73B5)};
inline const Band kTitleHover{hex(0x45BBF4), hex(0x35AEEC)};
inline const Band kTitlePressed{hex(0x0B67A4), hex(0x095C93)};
inline const Band kPrimary{hex(0x34BBF6), hex(0x1590D7)};
inline const Band kPlain{hex(0xFFFFFF), hex(0xEEF2F6)};
}  // namespace band

QLinearGradient gradientOf(const QRectF& rect, const Band& band);
void fillBand(QPainter& p, const QRectF& rect, const Band& band);

// A canvas of the given size, transparent unless a fill is given, and a painter set up for it.
QImage canvas(int width, int height, const QColor& fill = Qt::transparent);
void prepare(QPainter& p);

QFont uiFont(int pixels, bool bold = false);
qreal advance(const QFont& font, const QString& text);

// One line of text in box: horizontally by align (left, centre or right), vertically centred on
// the body of the ideographs rather than on ascent + descent, which would set CJK labels high.
void drawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment align = Qt::AlignHCenter);

// A soft drop shadow under a rounded rectangle, for pictures that float over a background.
void dropShadow(QPainter& p, const QRectF& rect, qreal radius, const QColor& colour, int spread);

}  // namespace kv::paint

// The line icons of the picture set, all drawn by one routine from paths.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace kv::paint {

enum class Glyph {
    // Window controls.
    Minimise,
    Maximise,
    Restore,
    Close,
    // Tree nodes; these carry their own colours.
    BookClosed,
    BookOpen,
    Page,
    PageSelected,
    // Line icons.
    InfoMark,
    QuestionMark,
    House,
    BookStack,
    Outline,
    Star,
    Consult,
    Magnifier,
    WrongBook,
    Upgrade,
    Globe,
    Phone,
    Notes,
    Backup,
    RestoreData,
    Cart,
    Headset,
    Play,
    Chevron,
    Folder,
    Capsule,
    Molecule,
    Cross,
    // The simulated exam's buttons.
    Previous,
    Next,
    Calculator,
    HandIn,
    Flag,
    Again,
};

// Draws glyph into the square box in ink, with lines strokePx pixels wide.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& ink, qreal strokePx);

}  // namespace kv::paint

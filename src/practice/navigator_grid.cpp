/*
 * Paints and hit-tests every navigator button in one widget. colours_ holds button n at n - 1,
 * current_ is the framed button and pressed_ remembers a press until its release. All geometry
 * comes from NavigatorButtonPos and NavigatorRowsFor with the count of colours_, so a button
 * exists only after setCount(). Changes repaint only the rectangles of the buttons they touch.
 */
#include "navigator_grid.h"

#include "navigator.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

NavigatorGrid::NavigatorGrid(QWidget* area) : QWidget(area) {
    setObjectName(QStringLiteral("navigatorGrid"));
}

void NavigatorGrid::setCount(int count) {
    colours_.fill(NavigatorColour::Face, std::max(count, 0));
    current_ = 0;
    // The grid takes the area's size only here; nothing in this file follows later resizes of the
    // area.
    resize(parentWidget()->size());
    update();
}

void NavigatorGrid::setColour(int n, NavigatorColour colour) {
    // An unchanged colour is skipped, so it causes no repaint.
    if (n < 1 || n > colours_.size() || colours_[n - 1] == colour)
        return;
    colours_[n - 1] = colour;
    update(buttonRect(n));
}

NavigatorColour NavigatorGrid::colour(int n) const {
    return n >= 1 && n <= colours_.size() ? colours_[n - 1] : NavigatorColour::Face;
}

void NavigatorGrid::setCurrent(int n) {
    if (n == current_)
        return;
    // With no current button, buttonRect(0) is empty and this update repaints nothing.
    update(buttonRect(current_));
    current_ = n;
    update(buttonRect(current_));
}

QRect NavigatorGrid::buttonRect(int n) const {
    if (n < 1 || n > colours_.size())
        return {};
    return {NavigatorButtonPos(n, int(colours_.size())),
            QSize(kNavigatorButtonSide, kNavigatorButtonSide)};
}

int NavigatorGrid::buttonAt(QPoint point) const {
    const int count = int(colours_.size());
    const NavigatorRows rows = NavigatorRowsFor(count);
    const QPoint first = NavigatorButtonPos(1, count);
    // A point above the first row or left of the first column hits no button.
    if (point.y() < rows.firstTop || point.x() < first.x())
        return 0;
    const int row = (point.y() - rows.firstTop) / rows.pitch;
    // The column width is the gap from button 1 to button 2, 30 pixels. A point in the 3 pixels
    // between buttons lands in a column, and the contains() test below rejects it.
    const int column = (point.x() - first.x()) / (NavigatorButtonPos(2, count).x() - first.x());
    if (column >= kNavigatorPerRow)
        return 0;
    // Rows closer than a button's height overlap, the later row on top, as it is painted.
    for (int n = row * kNavigatorPerRow + column + 1; n >= 1 && n > (row - 1) * kNavigatorPerRow;
         n -= kNavigatorPerRow)
        if (buttonRect(n).contains(point))
            return n;
    return 0;
}

void NavigatorGrid::paintEvent(QPaintEvent* event) {
    const int count = int(colours_.size());
    if (count == 0)
        return;
    // Only the rows the event reaches: a long section has thousands below the visible few.
    const NavigatorRows rows = NavigatorRowsFor(count);
    // One row above the reached area is included, because with a pitch below the button side that
    // row's buttons reach down into it.
    const int firstRow = std::max(0, (event->rect().top() - rows.firstTop) / rows.pitch - 1);
    const int lastRow = std::max(0, (event->rect().bottom() - rows.firstTop) / rows.pitch);
    QPainter painter(this);
    for (int n = firstRow * kNavigatorPerRow + 1;
         n <= std::min(count, (lastRow + 1) * kNavigatorPerRow); ++n) {
        const QRect place = buttonRect(n);
        if (!place.intersects(event->rect()))
            continue;
        // Saving and restoring keeps one button's painter settings from carrying into the next.
        painter.save();
        PaintNavigatorButton(painter, place, colours_[n - 1], n == current_, QString::number(n));
        painter.restore();
    }
}

void NavigatorGrid::mousePressEvent(QMouseEvent* event) {
    // A press off every button is ignored, so it goes on to the parent.
    pressed_ = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : 0;
    if (!pressed_)
        event->ignore();
}

// As a button: chosen when the press and the release are on the same one.
void NavigatorGrid::mouseReleaseEvent(QMouseEvent* event) {
    // pressed_ is cleared whatever the release turns out to be.
    const int pressed = std::exchange(pressed_, 0);
    if (event->button() == Qt::LeftButton && pressed &&
        buttonAt(event->position().toPoint()) == pressed)
        Q_EMIT chosen(pressed);
    else
        event->ignore();
}

bool NavigatorGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // The tip is tied to the button's rectangle, so it hides when the pointer leaves that button.
    // The event is consumed even when no button is under the pointer.
    if (const int n = buttonAt(help->pos()))
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("第 %1 题（↓ / ↑ 或 J / K 逐题移动）").arg(n), this,
                           buttonRect(n));
    else
        QToolTip::hideText();
    return true;
}

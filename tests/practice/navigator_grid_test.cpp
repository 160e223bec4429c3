/*
 * Checks that NavigatorGrid, a single widget that paints every button, matches a layout of real
 * navigator buttons in two ways: pixel for pixel, and in which button a click lands on. It also
 * checks that a click chooses a button only when pressed and released over that same button. Both
 * sides are built on areas of the same colours and size, so their grab() images compare directly.
 * ChosenBy drives the grid with synthetic mouse events and reads back its chosen signal.
 */
#include "navigator_grid.h"
#include "navigator.h"
#include "window_chrome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

constexpr int kWidth = 190;

QSize AreaSize(int count) {
    // Tall enough for the last button: its top for this count, plus the 27-pixel button height,
    // plus 12 more pixels.
    return {kWidth, NavigatorButtonPos(count, count).y() + 27 + 12};
}

std::unique_ptr<QWidget> Area(int count) {
    std::unique_ptr<QWidget> area(
        MakeNavigatorArea(QColor(0xF4, 0xF9, 0xFD), QColor(0xE3, 0xEE, 0xF7)));
    // Both sides are sized identically, because QImage equality also compares dimensions.
    area->resize(AreaSize(count));
    return area;
}

// The button a left click at `at` chooses, or 0.
int ChosenBy(NavigatorGrid* grid, QPoint at, QPoint releasedAt) {
    // sendEvent delivers synchronously, so any chosen emission has already happened when the spy
    // is read below.
    QSignalSpy chosen(grid, &NavigatorGrid::chosen);
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, releasedAt, grid->mapToGlobal(releasedAt),
                        Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(grid, &release);
    // The signal's first argument is the button number, and no emission yields 0.
    return chosen.isEmpty() ? 0 : chosen.takeFirst().at(0).toInt();
}

// Cycles through the three colours so neighbouring buttons differ; for example, 4 gives Face and 5
// gives Green.
NavigatorColour ColourOf(int n) {
    return n % 3 == 0   ? NavigatorColour::Red
           : n % 3 == 1 ? NavigatorColour::Face
                        : NavigatorColour::Green;
}

// The grid against the navigator it replaces, a button a question (the later on top): the same
// pixels, and the same button under every point.
TEST(NavigatorGrid, LooksAndAnswersClicksAsAButtonAQuestionDid) {
    // Rows closer than a button (7), a pitch of the count (40), numbers of four digits (1234).
    for (const int count : {7, 40, 1234}) {
        SCOPED_TRACE(count);
        const int current = count / 2;
        auto buttons = Area(count);
        for (int n = 1; n <= count; ++n) {
            QPushButton* button = MakeNavigatorButton(QString::number(n), buttons.get());
            // childAt later returns these buttons, and the object name turns a hit back into its
            // number.
            button->setObjectName(QString::number(n));
            button->setGeometry(QRect(NavigatorButtonPos(n, count), QSize(27, 27)));
            SetNavigatorColour(button, ColourOf(n));
            SetNavigatorCurrent(button, n == current);
        }
        auto painted = Area(count);
        // The area owns the grid as its parent, so the grid is freed along with painted.
        auto* grid = new NavigatorGrid(painted.get());
        grid->setCount(count);
        for (int n = 1; n <= count; ++n)
            grid->setColour(n, ColourOf(n));
        grid->setCurrent(current);

        EXPECT_EQ(painted->grab().toImage(), buttons->grab().toImage());

        const QSize size = AreaSize(count);
        // Sampling every third pixel, and only the top 400 rows, keeps the 1234-button case
        // bounded; ASSERT_EQ ends the whole test, remaining counts included, at the first
        // mismatch.
        for (int y = 0; y < std::min(size.height(), 400); y += 3)
            for (int x = 0; x < size.width(); x += 3) {
                const QWidget* under = buttons->childAt(x, y);
                ASSERT_EQ(ChosenBy(grid, {x, y}, {x, y}), under ? under->objectName().toInt() : 0)
                    << "at " << x << "," << y;
            }
    }
}

TEST(NavigatorGrid, AClickReleasedOverAnotherButtonChoosesNone) {
    auto area = Area(12);
    auto* grid = new NavigatorGrid(area.get());
    grid->setCount(12);
    // Pressing on 1 and releasing on 2 emits nothing, while pressing and releasing both on 2
    // chooses 2.
    EXPECT_EQ(ChosenBy(grid, grid->buttonRect(1).center(), grid->buttonRect(2).center()), 0);
    EXPECT_EQ(ChosenBy(grid, grid->buttonRect(2).center(), grid->buttonRect(2).center()), 2);
}

}  // namespace

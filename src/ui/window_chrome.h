#pragma once

#include <QColor>
#include <QList>
#include <QObject>

class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

// The parts the program's borderless windows share.

// Fills `bar` (33 high) with the four status panels and their fixed texts.
QList<QLabel*> MakeStatusPanels(QWidget* bar);

// The minimise, maximise and close picture buttons (imgMin, imgMax, imgClose) in a row.
QWidget* MakeTitleButtons(QWidget* parent);

// Minimises every window of the program; restoring one of them brings the others back.
void MinimiseApplication();

// Centres a window on the primary screen: on its whole area, or on the part free of panels.
enum class ScreenArea { Whole, Available };
void CentreOnScreen(QWidget* window, ScreenArea area);

// Shows a window that is already open in front of the others, restored if it was minimised.
void BringForward(QWidget* window);

// Maximises a normal window and restores a maximised one; the maximise button shows which.
void ToggleMaximised(QWidget* window, QLabel* maximiseButton);

// The numbered buttons of a navigator (practice and exam): green, red or the plain button face.
// The exam's are widgets sharing one style, coloured by their palette (a style sheet would give
// each style data of its own); the practice navigator, thousands of buttons long, paints them.
enum class NavigatorColour { Face, Green, Red };
inline const QColor kNavigatorGreen(0, 128, 0);
inline const QColor kNavigatorRed(255, 0, 0);
// The area holding a navigator, its background running from `top` to `bottom`.
QWidget* MakeNavigatorArea(const QColor& top, const QColor& bottom);
QPushButton* MakeNavigatorButton(const QString& caption, QWidget* area);
void SetNavigatorColour(QWidget* button, NavigatorColour colour);
// A navigator button painted where no button widget is, pixel for pixel as the widget looks.
void PaintNavigatorButton(QPainter& painter, const QRect& rect, NavigatorColour colour,
                          bool current, const QString& number);
// A flagged item's button carries an orange corner over whatever colour it has.
inline const QColor kFlagOrange(0xFF, 0x8F, 0x00);
void SetNavigatorFlag(QWidget* button, bool flagged);
bool HasNavigatorFlag(const QWidget* button);
// The button of the page shown, framed: where colours no longer say which it is.
void SetNavigatorCurrent(QWidget* button, bool current);

// A working panel: a tree 256 wide on the left, a splitter, and the view taking the rest.
void LayOutTreeBeside(QWidget* panel, QWidget* tree, QWidget* view);

// Dragging any of the watched widgets moves their window, as a title bar does.
class WindowDragger : public QObject {
public:
    explicit WindowDragger(QWidget* window);
    void watch(QWidget* handle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

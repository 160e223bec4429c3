#pragma once

#include <QList>
#include <QObject>

class QLabel;
class QWidget;

// The parts the program's borderless windows share.

// Fills `bar` (33 high) with the four status panels and their fixed texts.
QList<QLabel*> MakeStatusPanels(QWidget* bar);

// The minimise, maximise and close picture buttons (imgMin, imgMax, imgClose) in a row.
QWidget* MakeTitleButtons(QWidget* parent);

// Minimises every window of the program; restoring one of them brings the others back.
void MinimiseApplication();

// Maximises a normal window and restores a maximised one; the maximise button shows which.
void ToggleMaximised(QWidget* window, QLabel* imgMax);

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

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

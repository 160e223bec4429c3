#pragma once

#include "window_chrome.h"

#include <QVector>
#include <QWidget>

// The practice navigator's numbered buttons, painted by one widget over the navigator's area: a
// section may hold thousands of questions, and a widget a button took a fifth of a second and
// 10 MB at 5,000. Each looks and answers as the exam's buttons do: a click chooses its question.
class NavigatorGrid : public QWidget {
    Q_OBJECT
public:
    explicit NavigatorGrid(QWidget* area);

    // Buttons 1 … count at their places, in the plain face; the grid covers the area.
    void setCount(int count);
    void setColour(int n, NavigatorColour colour);
    NavigatorColour colour(int n) const;
    // Frames button n as the current one (0: none).
    void setCurrent(int n);
    // Button n's place in the grid, or an empty rectangle when there is no such button.
    QRect buttonRect(int n) const;

Q_SIGNALS:
    void chosen(int n);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int buttonAt(QPoint point) const;

    QVector<NavigatorColour> colours_;  // button n at n - 1
    int current_ = 0;
    int pressed_ = 0;
};

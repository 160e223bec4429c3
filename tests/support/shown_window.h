#pragma once

#include <QApplication>
#include <QWidget>

// The shown window of type W, or null when none shows.
template <typename W>
W* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

#pragma once

#include <QWidget>

#include <functional>

// Calls `then` once, after `window` is first painted and its picture has been handed to the screen.
void WhenFirstPainted(QWidget* window, std::function<void()> then);

// With KORVANI_STARTUP_TRACE set, writes "<what> <monotonic clock in ns>" to standard error when
// `window` is first painted; the benchmark reads these lines.
void TraceFirstPaint(QWidget* window, const char* what);
// The same line, written now.
void TraceStartup(const char* what);

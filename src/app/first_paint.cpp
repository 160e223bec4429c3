#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <chrono>
#include <cstdio>

namespace {

// Watches every paint of the application: a window's first paint may well be a child's, when
// children cover it.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so that it runs after the painted picture has been flushed to the screen.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> then_;
};

}  // namespace

void WhenFirstPainted(QWidget* window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

void TraceStartup(const char* what) {
    if (!qEnvironmentVariableIsSet("KORVANI_STARTUP_TRACE"))
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "%s %lld\n", what,
                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stderr);
}

void TraceFirstPaint(QWidget* window, const char* what) {
    if (qEnvironmentVariableIsSet("KORVANI_STARTUP_TRACE"))
        WhenFirstPainted(window, [what] { TraceStartup(what); });
}

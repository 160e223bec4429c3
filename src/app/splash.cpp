/*
 * Frameless splash window whose picture is scaled to its fixed 523×285 size. A single-shot
 * five-second timer, started in the constructor, hides it and shows the main window if one has
 * been set by then. showPainted shows it and runs a local event loop until the first paint or one
 * second, whichever comes first. showEvent places it on the primary screen.
 */
#include "splash.h"

#include "app_path.h"
#include "first_paint.h"
#include "picture_button.h"
#include "process_log.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

Splash::Splash() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(523, 285);
    auto* label = new QLabel(this);
    label->setGeometry(rect());
    label->setScaledContents(true);
    const QPixmap picture(PicturePath(QStringLiteral("Splash.jpg")));
    if (picture.isNull())
        ProcessLogQuietly(AppPath(), QStringLiteral("Load Image\\Splash.png failed!"));
    else
        label->setPixmap(picture);

    splashTime.setSingleShot(true);
    splashTime.setTimerType(
        Qt::PreciseTimer);  // a coarse timer may end the splash 5 % early or late
    splashTime.setInterval(5000);
    connect(&splashTime, &QTimer::timeout, this, [this] {
        hide();
        if (mainWindow_)
            mainWindow_->show();
    });
    // The five seconds count from when the splash is made, not from when it is shown.
    splashTime.start();
}

void Splash::showPainted() {
    QEventLoop loop;
    // The loop may have ended by the time limit when the paint comes.
    WhenFirstPainted(this, [guard = QPointer<QEventLoop>(&loop)] {
        if (guard)
            guard->quit();
    });
    // The loop is the timer's context, so this quit is not called once the loop is gone.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void Splash::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred horizontally and 60 px above the middle: on a 1920×1080 screen, x = (1920−523)/2
        // = 698 and y = (1080−285)/2 − 60 = 337.
        move((area.width() - width()) / 2, (area.height() - height()) / 2 - 60);
    }
    QWidget::showEvent(event);
}

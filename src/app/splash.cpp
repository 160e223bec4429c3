#include "splash.h"

#include "app_path.h"
#include "first_paint.h"
#include "picture_button.h"
#include "process_log.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

QPointer<TfrmSplash> frmSplash;

TfrmSplash::TfrmSplash() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(523, 285);
    auto* Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    const QPixmap picture(PicturePath(QStringLiteral("Splash.jpg")));
    if (picture.isNull())
        ProcessLogQuietly(AppPath(), QStringLiteral("Load Image\\Splash.png failed!"));
    else
        Image1->setPixmap(picture);

    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the splash 5 % early or late
    Timer1.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        hide();
        if (mainWindow_)
            mainWindow_->show();
    });
    Timer1.start();
}

void TfrmSplash::showPainted() {
    QEventLoop loop;
    // The loop may have ended by the time limit when the paint comes.
    WhenFirstPainted(this, [guard = QPointer<QEventLoop>(&loop)] {
        if (guard)
            guard->quit();
    });
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void TfrmSplash::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2 - 60);
    }
    QWidget::showEvent(event);
}

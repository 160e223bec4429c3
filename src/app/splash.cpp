#include "splash.h"

#include "picture_button.h"
#include "process_log.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <exception>

QPointer<TfrmSplash> frmSplash;

TfrmSplash::TfrmSplash() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(523, 285);
    auto* Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    const QPixmap picture(PicturePath(QStringLiteral("Splash.jpg")));
    if (picture.isNull()) {
        try {
            ProcessLog(QStringLiteral("Load Image\\Splash.png failed!"));
        } catch (const std::exception&) {
            // No log folder: the splash shows empty all the same.
        }
    } else {
        Image1->setPixmap(picture);
    }

    Timer1.setSingleShot(true);
    Timer1.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        hide();
        if (mainWindow_)
            mainWindow_->show();
    });
    Timer1.start();
}

void TfrmSplash::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2 - 60);
    }
    QWidget::showEvent(event);
}

#include "application.h"

#include "messages.h"
#include "picture_button.h"

#include <QIcon>

#include <exception>

KorvaniApplication::KorvaniApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korvani"));
    setApplicationDisplayName(QStringLiteral("Korvani"));
    setWindowIcon(QIcon(PicturePath(QStringLiteral("korvani.png"))));
}

bool KorvaniApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        InfoDlg(QString::fromUtf8(e.what()));
    } catch (...) {
        InfoDlg(QStringLiteral("程序内部错误，操作未完成。"));
    }
    return false;
}

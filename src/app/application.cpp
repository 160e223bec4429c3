#include "application.h"

#include "app_path.h"
#include "messages.h"
#include "picture_button.h"
#include "process_log.h"

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include <exception>

KorvaniApplication::KorvaniApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korvani"));
    // Matches the windows with the desktop entry the installer writes.
    setDesktopFileName(QStringLiteral("korvani"));
    // The icon in every size painted for the desktop, so that each place picks its own.
    QIcon icon;
    const QDir images(PicturePath(QString()));
    for (const QString& name : images.entryList({QStringLiteral("korvani-*.png")}, QDir::Files))
        icon.addFile(images.filePath(name));
    setWindowIcon(icon);
    // The toolkit's own texts (file dialogs, the plain message box's button) in Chinese too, and
    // what it writes by the locale (the file types of the file dialogs), whatever the system's.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Han characters in the Simplified Chinese forms: the system's font falls back to the
    // Simplified Chinese face, not to whichever of the CJK faces comes first.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    if (qtTexts_.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
}

bool KorvaniApplication::strayDoubleClick(QObject* receiver, const QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
        !receiver->isWidgetType())
        return false;
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    if (type == QEvent::MouseButtonDblClick)
        return window != pressedWindow_;
    pressedWindow_ = window;
    return false;
}

bool KorvaniApplication::notify(QObject* receiver, QEvent* event) {
    if (strayDoubleClick(receiver, event))
        return true;
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("程序内部错误，操作未完成。");
    }
    if (messages_)
        messages_->info(failure);
    else
        ProcessLogQuietly(AppPath(), failure);
    return false;
}

#include "application.h"

#include "messages.h"
#include "picture_button.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include <exception>

KorvaniApplication::KorvaniApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korvani"));
    setWindowIcon(QIcon(PicturePath(QStringLiteral("korvani.png"))));
    // The toolkit's own texts (file dialogs, the plain message box's button) in Chinese too.
    if (qtTexts_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts_);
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

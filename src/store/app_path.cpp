#include "app_path.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AppPath() {
    // Read on every call: the executable's own path, not the working folder; also before the
    // application object exists.
    const QString program = QCoreApplication::instance()
                                ? QCoreApplication::applicationFilePath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QString folder = QFileInfo(program).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

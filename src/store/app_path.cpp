#include "app_path.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AppPath() {
    // Read on every call: the executable's own path, not the working folder.
    QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

#include "program_config.h"

#include <QSettings>

ProgramConfig LoadProgramConfig(const QString& programFolder) {
    const QSettings ini(programFolder + QStringLiteral("korvani.ini"), QSettings::IniFormat);
    const auto value = [&](const char* key) {
        return ini.value(QLatin1String(key)).toString().trimmed();
    };
    return {value("update/base_url"), value("links/online_bank"),  value("links/mobile"),
            value("links/shop"),      value("links/service_chat"), value("feedback/connection")};
}

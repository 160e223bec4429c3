#include "program_config.h"

#include "ini_value.h"

#include <QSettings>

namespace {

// An ODBC connection string is full of ';': the value is the whole rest of its line or, when it
// opens with a double quote, what lies up to the closing one (a comment may then follow).
QString FeedbackConnection(const QString& iniPath) {
    const QString rest = IniValue(iniPath, u"feedback", u"connection").value_or(QString());
    const qsizetype closing = rest.startsWith(u'"') ? rest.indexOf(u'"', 1) : -1;
    return closing > 0 ? rest.mid(1, closing - 1) : rest;
}

}  // namespace

ProgramConfig LoadProgramConfig(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("korvani.ini");
    const QSettings ini(path, QSettings::IniFormat);
    const auto value = [&](const char* key) {
        return ini.value(QLatin1String(key)).toString().trimmed();
    };
    return {value("update/base_url"), value("links/online_bank"),  value("links/mobile"),
            value("links/shop"),      value("links/service_chat"), FeedbackConnection(path)};
}

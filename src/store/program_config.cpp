#include "program_config.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace {

// QSettings ends a value at its first ';', taken as the start of a comment, which would cut an
// ODBC connection string after its first attribute. So this one value is read by hand: the whole
// rest of its line, or, when it opens with a double quote, up to the closing one (a comment may
// then follow).
QString FeedbackConnection(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    QString section;
    QString value;
    QString line;
    while (in.readLineInto(&line)) {
        const QStringView text = QStringView(line).trimmed();
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            section = text.mid(1, text.size() - 2).trimmed().toString();
            continue;
        }
        const qsizetype equals = text.indexOf(u'=');
        if (section != u"feedback" || equals < 0 || text.left(equals).trimmed() != u"connection")
            continue;
        const QStringView rest = text.mid(equals + 1).trimmed();
        const qsizetype closing = rest.startsWith(u'"') ? rest.indexOf(u'"', 1) : -1;
        value = (closing > 0 ? rest.mid(1, closing - 1) : rest).toString();
    }
    return value;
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

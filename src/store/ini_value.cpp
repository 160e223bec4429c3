/*
 * Scans an INI file line by line, tracking whether the current section matches, and returns the
 * first matching key's value.
 */
#include "ini_value.h"

#include <QFile>
#include <QTextStream>

std::optional<QString> IniValue(const QString& iniPath, QStringView section, QStringView key) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inSection = false;
    QString line;
    while (in.readLineInto(&line)) {
        const QStringView text = QStringView(line).trimmed();
        // Every header sets inSection anew, so keys above any header or under another section
        // never match.
        if (text.startsWith(u'[') && text.endsWith(u']')) {
            inSection =
                text.sliced(1, text.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) ==
                0;
            continue;
        }
        const qsizetype equals = text.indexOf(u'=');
        // equals > 0 skips lines that begin with '=' or have none.
        if (inSection && equals > 0 &&
            text.first(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return text.sliced(equals + 1).trimmed().toString();
    }
    return std::nullopt;
}

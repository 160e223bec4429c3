#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The value of `key` in `section` of an INI file: the whole rest of its line, trimmed, from the
// first such line; section and key names match whatever their case. Nothing when the file, the
// section or the key is missing.
//
// Read by hand rather than through QSettings, which ends a value at its first ';' (a comment to
// it) and keeps a file's values by its path, missing a replacement of the same size made within
// the file system's time granularity.
std::optional<QString> IniValue(const QString& iniPath, QStringView section, QStringView key);

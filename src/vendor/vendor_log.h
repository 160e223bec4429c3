#pragma once

#include <QString>

// Writes `line` to the daily log under `programFolder`. Without a log folder the line goes
// unrecorded and the caller carries on: what failed is still told to the candidate where it
// matters.
void LogQuietly(const QString& programFolder, const QString& line);

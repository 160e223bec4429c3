#include "vendor_log.h"

#include "process_log.h"

#include <exception>

void LogQuietly(const QString& programFolder, const QString& line) {
    try {
        ProcessLogAt(programFolder, line, &QDateTime::currentDateTime);
    } catch (const std::exception&) {
        // No log folder, or one that cannot be written.
    }
}

/*
 * Keeps one page text size, stepped along a fixed ladder of factors and written back to an INI
 * file the moment it changes. NextZoom finds the neighbouring step, and set() is the only writer,
 * so every change is stored, synced and then announced through changed().
 */
#include "page_zoom.h"

#include "logging.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kSteps[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};
const QString kKey = QStringLiteral("pages/zoom");

}  // namespace

qreal NextZoom(qreal factor, int direction) {
    if (direction > 0) {
        // The small epsilon moves a factor that is already on a step past that step: from 1.0, up
        // gives 1.1 and down gives 0.9. A factor between steps, such as 1.05, goes up to 1.1 or
        // down to 1.0.
        const auto* up = std::upper_bound(std::begin(kSteps), std::end(kSteps), factor + 1e-6);
        return up == std::end(kSteps) ? kSteps[std::size(kSteps) - 1] : *up;
    }
    const auto* down = std::lower_bound(std::begin(kSteps), std::end(kSteps), factor - 1e-6);
    return down == std::begin(kSteps) ? kSteps[0] : *(down - 1);
}

PageZoom::PageZoom(QString settingsFile) : file_(std::move(settingsFile)) {
    const qreal stored = QSettings(file_, QSettings::IniFormat).value(kKey, 1.0).toReal();
    // A value out of range or not a number (a hand-edited file) is the normal size.
    factor_ = std::isfinite(stored) && stored >= kSteps[0] && stored <= 2.0 ? stored : 1.0;
}

QString PageZoom::userSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/korvani/korvani.conf");
}

void PageZoom::zoomIn() {
    set(NextZoom(factor_, 1));
}

void PageZoom::zoomOut() {
    set(NextZoom(factor_, -1));
}

void PageZoom::reset() {
    set(1.0);
}

void PageZoom::set(qreal factor) {
    // An unchanged factor writes and signals nothing, so zooming in at 2.0 stays silent.
    if (qFuzzyCompare(factor, factor_))
        return;
    factor_ = factor;
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kKey, factor);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcPage) << "text size not kept in" << file_;
    Q_EMIT changed(factor);
}

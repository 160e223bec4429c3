#pragma once

#include <QObject>
#include <QString>

// The size of the question pages in every window, from 50 % to 200 %, kept for the user in a
// settings file of their own (not in the bank, nor in the program folder a reinstall replaces).
class PageZoom : public QObject {
    Q_OBJECT
public:
    explicit PageZoom(QString settingsFile);
    // $XDG_CONFIG_HOME/korvani/korvani.conf, or its place under the home folder.
    static QString userSettingsFile();

    qreal factor() const { return factor_; }
    void zoomIn();
    void zoomOut();
    void reset();

Q_SIGNALS:
    void changed(qreal factor);

private:
    void set(qreal factor);

    QString file_;
    qreal factor_ = 1.0;
};

// The size one step larger (direction 1) or smaller (-1) than `factor`, within 50 % and 200 %.
qreal NextZoom(qreal factor, int direction);

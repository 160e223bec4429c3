#pragma once

#include <QTimer>
#include <QWidget>

// The splash picture shown for five seconds at start-up; then the main window takes over.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_;
    QTimer Timer1;
};

extern TfrmSplash* frmSplash;

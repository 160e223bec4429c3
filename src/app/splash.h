#pragma once

#include <QTimer>
#include <QWidget>

// The splash picture shown for five seconds at start-up; then the main window takes over.
class Splash : public QWidget {
    Q_OBJECT
public:
    Splash();
    // The window that takes over when the splash time is up.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    // Shows the splash and returns once it is on the screen (at most a second later), so that
    // the candidate sees it while the rest of the program is made.
    void showPainted();

    // Ends the splash phase when it runs out.
    QTimer splashTime;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_ = nullptr;
};

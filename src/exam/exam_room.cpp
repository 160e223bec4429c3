#include "exam_room.h"

#include "exam_window.h"
#include "login_screens.h"
#include "window_chrome.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Maximised; it covers the screen also where no window manager answers the request.
void ShowMaximisedOnScreen(QWidget* screen) {
    screen->setGeometry(screen->screen()->availableGeometry());
    screen->showMaximized();
}

}  // namespace

ExamRoom::ExamRoom(AppContext& app) : app_(app) {}

ExamLoginScreen* ExamRoom::loginScreen() const {
    return login_;
}

CandidateScreen* ExamRoom::candidateScreen() const {
    return candidate_;
}

ExamWindow* ExamRoom::examWindow() const {
    return exam_;
}

void ExamRoom::enter() {
    if (exam_) {
        BringForward(exam_);
        return;
    }
    if (login_) {
        BringForward(login_);
        if (candidate_)
            BringForward(candidate_);
        return;
    }
    login_ = new ExamLoginScreen(*this);
    ShowMaximisedOnScreen(login_);
}

void ExamRoom::openCandidateScreen() {
    if (candidate_) {
        BringForward(candidate_);
        return;
    }
    if (!login_)
        return;
    candidate_ = new CandidateScreen(*this, login_);
    ShowMaximisedOnScreen(candidate_);
}

bool ExamRoom::startExam() {
    if (exam_) {
        BringForward(exam_);
        return false;
    }
    exam_ = new ExamWindow(app_);
    // The examination room takes the whole screen, also where no window manager sizes it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        exam_->setGeometry(screen->geometry());
    exam_->showFullScreen();
    return true;
}

#include "exam_room.h"

#include "app_context.h"
#include "bank_connection.h"
#include "exam_rules.h"
#include "exam_sitting.h"
#include "exam_window.h"
#include "logging.h"
#include "login_screens.h"
#include "messages.h"
#include "window_chrome.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Maximised; it covers the screen also where no window manager answers the request.
void ShowMaximisedOnScreen(QWidget* screen) {
    screen->setGeometry(screen->screen()->availableGeometry());
    screen->showMaximized();
}

// The offer of a paper left before its hand-in: 1 to go on with it, 3 for a new paper, 2 to stay
// out; 3 at once when there is no such paper.
int OfferLeftPaper(AppContext& app) {
    std::optional<Sitting> sitting;
    int answered = 0;
    try {
        sitting = LoadSitting(app.bank.db());
        answered = AnsweredCount(app.bank.db());
    } catch (const std::exception& e) {
        qCWarning(lcExam) << "no paper to take up:" << e.what();
        return 3;
    }
    if (!sitting || sitting->handedIn || sitting->secondsLeft <= 0)
        return 3;
    return app.messages.choose(
        QStringLiteral("上次的模拟考试还没有交卷：已答 %1 题，剩余 %2 分钟。\r"
                       "确定：继续作答这份试卷。")
            .arg(answered)
            .arg((sitting->secondsLeft + 59) / 60),
        QStringLiteral("放弃它，抽取新试卷"));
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
    const int offer = OfferLeftPaper(app_);
    if (offer == 1)
        startExam(PaperStart::Resume);
    if (offer != 3)
        return;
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
    return startExam(PaperStart::New);
}

bool ExamRoom::startExam(PaperStart start) {
    if (exam_) {
        BringForward(exam_);
        return false;
    }
    exam_ = new ExamWindow(app_, start);
    // The examination room takes the whole screen, also where no window manager sizes it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        exam_->setGeometry(screen->geometry());
    exam_->showFullScreen();
    return true;
}

#pragma once

#include <QPointer>

struct AppContext;
class CandidateScreen;
class ExamLoginScreen;
class ExamWindow;
enum class PaperStart;

// The simulated exam and the way into it: a login screen, the candidate screen over it and the
// exam window, each there once at a time. The main window owns the room.
class ExamRoom {
public:
    explicit ExamRoom(AppContext& app);
    ExamRoom(const ExamRoom&) = delete;
    ExamRoom& operator=(const ExamRoom&) = delete;

    AppContext& app() { return app_; }

    // The main window's exam button: the exam under way comes forward; otherwise the login screen
    // (and the candidate screen over it) comes forward, or a new login screen shows, maximised
    // and not modal, so that the main window stays usable. A paper left before its hand-in is
    // offered first: to go on with it, where it was left, or to draw a new one.
    void enter();
    // The login screen's "登录考场": the candidate screen, modal over the login screen.
    void openCandidateScreen();
    // Starts a simulated exam: a new paper in a new exam window, shown full screen, not modal.
    // While an exam window is open, brings that one forward instead and answers false: a second
    // window would answer and hand in the paper of the first.
    bool startExam(PaperStart start);
    bool startExam();

    ExamLoginScreen* loginScreen() const;
    CandidateScreen* candidateScreen() const;
    ExamWindow* examWindow() const;

private:
    AppContext& app_;
    QPointer<ExamLoginScreen> login_;
    QPointer<CandidateScreen> candidate_;
    QPointer<ExamWindow> exam_;
};

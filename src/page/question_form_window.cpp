/*
 * Lays out the shared part of the question windows: fixed size, modal, centred, with a sunken
 * frame holding the browser view and its reading keys. Filling the window is left to the subclass,
 * which calls addButtons after its own controls and implements confirm and loadQuestion.
 */
#include "question_form_window.h"

#include "key_router.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QuestionFormWindow::QuestionFormWindow(AppContext& app, const QuestionContext& context,
                                       const QString& title)
    : question(context), app_(app) {
    setWindowTitle(title);
    setFixedSize(997, 514);
    setModal(true);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(8, 8, 980, 287);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    questionView = new WebBrowserView(frame);
    inside->addWidget(questionView);
    AddReadingKeys(this, questionView, app);
    CentreOnScreen(this, ScreenArea::Available);
}

void QuestionFormWindow::addButtons() {
    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setGeometry(409, 473, 98, 33);
    connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setGeometry(521, 472, 99, 34);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void QuestionFormWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    // The load is posted with zero delay, so the window is shown before the bank is read. loaded_
    // is set first and never cleared, so later show events, such as a restore, do not load again.
    QTimer::singleShot(0, this, [this] { loadQuestion(); });
}

#include "feedback_window.h"

#include "app_path.h"
#include "dm_sqlite.h"
#include "feedback_local.h"
#include "feedback_markup.h"
#include "messages.h"
#include "page_document.h"
#include "picture_button.h"
#include "process_log.h"
#include "program_config.h"
#include "web_browser_view.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

void LogFailedSend(const QString& failure) {
    ProcessLogQuietly(AppPath(), QStringLiteral("错题反馈失败：") + failure);
}

}  // namespace

const std::array<CategoryBox * TFrm_Feedback::*, 10> TFrm_Feedback::kBoxes = {
    &TFrm_Feedback::ck_image_not_show,   &TFrm_Feedback::ck_not_in_outline,
    &TFrm_Feedback::ck_not_in_subject,   &TFrm_Feedback::ck_old_problem,
    &TFrm_Feedback::ck_error_word,       &TFrm_Feedback::ck_train_not_stem,
    &TFrm_Feedback::ck_train_not_image,  &TFrm_Feedback::ck_train_not_answer,
    &TFrm_Feedback::ck_train_error_word, &TFrm_Feedback::ck_repeat_problem};

TFrm_Feedback::TFrm_Feedback(const QuestionContext& context, const QString& subject,
                             const QString& lastSection)
    : question(context),
      kemu(subject),
      first_Row1(lastSection),
      connection(LoadProgramConfig(AppPath()).feedbackConnection) {
    setWindowTitle(QStringLiteral("错题反馈"));
    setFixedSize(997, 514);
    setModal(true);
    // The picture carries the headings, the categories' labels and the closing line.
    new BackgroundPicture(this, QStringLiteral("feedback_bg.jpg"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(8, 8, 980, 287);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    Wb_ErrorProblem = new WebBrowserView(frame);
    inside->addWidget(Wb_ErrorProblem);

    // Two columns of five under the heading; each label lies in the picture 22 pixels right of
    // its box's left edge.
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        auto* box = new CategoryBox(this);
        box->setObjectName(QStringLiteral("ck_") + QLatin1String(kFeedbackColumns[i]));
        box->setGeometry(i < 5 ? 16 : 206, 328 + 22 * static_cast<int>(i % 5), 182, 20);
        this->*kBoxes[i] = box;
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(396, 328, 585, 108);
    Memo1->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; border: 1px solid #C9D6E2; font-size: 14px; }"));

    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setGeometry(409, 473, 98, 33);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrm_Feedback::SpeedButton1Click);
    SpeedButton2 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton2->setGeometry(521, 472, 99, 34);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrm_Feedback::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per opening: a restore after minimising shows the window again as the candidate left
    // it.
    if (loaded_)
        return;
    loaded_ = true;
    // The page loads once the window runs: closing it while the page still loads then ends it.
    QTimer::singleShot(0, this, &TFrm_Feedback::FormShow);
}

void TFrm_Feedback::FormShow() {
    kv::Database& db = Dm_Sqlite->db();
    if (const auto kept = LoadLocalFeedback(db, question.questionId, question.sectionKind)) {
        for (std::size_t i = 0; i < kBoxes.size(); ++i)
            (this->*kBoxes[i])->setChecked(kept->flags[i] == 1);
        Memo1->setPlainText(kept->FEEDBACK_CONTENT);
    }
    WBLoadHTML(Wb_ErrorProblem, FeedbackBody(db, question.sectionKind, question.questionId));
}

FeedbackReport TFrm_Feedback::report() const {
    FeedbackReport r;
    r.xueke = kemu;
    r.first_Row1 = first_Row1;
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        r.flags[i] = (this->*kBoxes[i])->isChecked() ? 1 : 0;
    r.FEEDBACK_CONTENT = Memo1->toPlainText();
    r.LEVEL_ID = question.questionId;
    r.LEVEL_TYPE = question.sectionKind;
    return r;
}

void TFrm_Feedback::SpeedButton1Click() {
    if (sending_)
        return;
    const FeedbackReport r = report();
    // A failure here reaches the application's error report, and nothing is sent.
    SaveLocalFeedback(Dm_Sqlite->db(), r);
    if (connection.isEmpty()) {
        const QString failure = QStringLiteral("no feedback server is set in korvani.ini");
        LogFailedSend(failure);
        finish(failure);
        return;
    }
    setBusy(true);
    // The send belongs to the application, not to the window: a window closed meanwhile is told
    // nothing, and quitting the program ends the send.
    auto* send = new FeedbackSend(sender, connection, r, deadline, QCoreApplication::instance());
    connect(send, &FeedbackSend::finished, send, [send](const QString& failure) {
        if (!failure.isEmpty())
            LogFailedSend(failure);
        send->deleteLater();
    });
    connect(send, &FeedbackSend::finished, this, [this](const QString& failure) {
        setBusy(false);
        finish(failure);
    });
}

void TFrm_Feedback::setBusy(bool busy) {
    sending_ = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // The report is fixed once it is being sent.
    for (CategoryBox* TFrm_Feedback::*box : kBoxes)
        (this->*box)->setEnabled(!busy);
    for (QWidget* w : QList<QWidget*>{Memo1, SpeedButton1, SpeedButton2})
        w->setEnabled(!busy);
}

void TFrm_Feedback::finish(const QString& failure) {
    // A window closed while its report was sent has no one to tell.
    if (!isVisible())
        return;
    InfoDlg(failure.isEmpty() ? QStringLiteral("错题反馈成功！")
                              : QStringLiteral("错题反馈失败！"));
    accept();
}

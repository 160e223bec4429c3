#include "feedback_window.h"

#include "app_context.h"
#include "app_path.h"
#include "bank_connection.h"
#include "feedback_local.h"
#include "feedback_markup.h"
#include "logging.h"
#include "messages.h"
#include "page_document.h"
#include "picture_button.h"
#include "process_log.h"
#include "program_config.h"
#include "web_browser_view.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void LogFailedSend(const QString& failure) {
    ProcessLogQuietly(AppPath(), QStringLiteral("错题反馈失败：") + failure);
}

}  // namespace

const std::array<CategoryBox * FeedbackWindow::*, 10> FeedbackWindow::kBoxes = {
    &FeedbackWindow::pictureMissingBox,
    &FeedbackWindow::outsideSyllabusBox,
    &FeedbackWindow::outsideSubjectBox,
    &FeedbackWindow::outdatedBox,
    &FeedbackWindow::typoBox,
    &FeedbackWindow::explanationOffStemBox,
    &FeedbackWindow::explanationPictureMissingBox,
    &FeedbackWindow::explanationContradictsAnswerBox,
    &FeedbackWindow::explanationTypoBox,
    &FeedbackWindow::repeatedBox};

FeedbackWindow::FeedbackWindow(AppContext& app, const QuestionContext& context,
                               const QString& subject, const QString& lastSection)
    : QuestionFormWindow(app, context, QStringLiteral("错题反馈")),
      subjectTitle(subject),
      lastSectionTitle(lastSection),
      connection(LoadProgramConfig(AppPath()).feedbackConnection) {
    // The picture carries the headings, the categories' labels and the closing line.
    new BackgroundPicture(this, QStringLiteral("feedback_bg.jpg"));

    // Two columns of five under the heading; each label lies in the picture 22 pixels right of
    // its box's left edge.
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        auto* box = new CategoryBox(this);
        box->setObjectName(QStringLiteral("ck_") + QLatin1String(kFeedbackColumns[i]));
        box->setGeometry(i < 5 ? 16 : 206, 328 + 22 * static_cast<int>(i % 5), 182, 20);
        this->*kBoxes[i] = box;
    }

    noteEdit = new QPlainTextEdit(this);
    noteEdit->setGeometry(396, 328, 585, 108);
    noteEdit->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; border: 1px solid #C9D6E2; font-size: 14px; }"));
    addButtons();
}

void FeedbackWindow::loadQuestion() {
    kv::Database& db = app_.bank.db();
    if (const auto kept = LoadLocalFeedback(db, question.questionId, question.sectionKind)) {
        for (std::size_t i = 0; i < kBoxes.size(); ++i)
            (this->*kBoxes[i])->setChecked(kept->flags[i] == 1);
        noteEdit->setPlainText(kept->note);
    }
    LoadPage(questionView, FeedbackBody(db, question.sectionKind, question.questionId));
}

FeedbackReport FeedbackWindow::report() const {
    FeedbackReport r;
    r.subjectTitle = subjectTitle;
    r.lastSectionTitle = lastSectionTitle;
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        r.flags[i] = (this->*kBoxes[i])->isChecked() ? 1 : 0;
    r.note = noteEdit->toPlainText();
    r.questionId = question.questionId;
    r.sectionKind = question.sectionKind;
    return r;
}

void FeedbackWindow::confirm() {
    if (sending_)
        return;
    const FeedbackReport r = report();
    // A failure here reaches the application's error report, and nothing is sent.
    SaveLocalFeedback(app_.bank.db(), r);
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

void FeedbackWindow::setBusy(bool busy) {
    sending_ = busy;
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    // The report is fixed once it is being sent.
    for (CategoryBox* FeedbackWindow::*box : kBoxes)
        (this->*box)->setEnabled(!busy);
    for (QWidget* w : QList<QWidget*>{noteEdit, okButton, cancelButton})
        w->setEnabled(!busy);
}

void FeedbackWindow::finish(const QString& failure) {
    qCInfo(lcOnline) << "report on question" << question.questionId
                     << (failure.isEmpty() ? QStringLiteral("sent") : failure);
    // A window closed while its report was sent has no one to tell.
    if (!isVisible())
        return;
    app_.messages.info(failure.isEmpty() ? QStringLiteral("错题反馈成功！")
                                         : QStringLiteral("错题反馈失败！"));
    accept();
}

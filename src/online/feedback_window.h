#pragma once

#include "feedback_send.h"
#include "question_form_window.h"

#include <QCheckBox>

#include <array>
#include <chrono>

class QPlainTextEdit;

// A feedback category's box. Its label is part of the window's picture, beside the box; a click
// on the label ticks the box too.
class CategoryBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The report on a faulty question: the question above, the ten categories and a note below. A
// report kept earlier on the question from a section of the same kind is shown again. "确定"
// keeps the report in the bank, sends it to the feedback server from a child process, says how
// that went and closes; "取消" closes without keeping anything. The opener owns the window.
class FeedbackWindow : public QuestionFormWindow {
    Q_OBJECT
public:
    // `subject` and `lastSection` go with the report to the server: the subject's title and the
    // title of the section last opened (empty if none).
    FeedbackWindow(AppContext& app, const QuestionContext& context, const QString& subject,
                   const QString& lastSection);

    const QString subjectTitle;
    const QString lastSectionTitle;

    CategoryBox* pictureMissingBox;
    CategoryBox* outsideSyllabusBox;
    CategoryBox* outsideSubjectBox;
    CategoryBox* outdatedBox;
    CategoryBox* typoBox;
    CategoryBox* explanationOffStemBox;
    CategoryBox* explanationPictureMissingBox;
    CategoryBox* explanationContradictsAnswerBox;
    CategoryBox* explanationTypoBox;
    CategoryBox* repeatedBox;
    QPlainTextEdit* noteEdit;

    // The feedback server's ODBC connection, from korvani.ini; empty when none is set, and then
    // every report fails.
    QString connection;
    // The program that sends a report, and the longest the candidate waits to hear how it went;
    // tests put others in.
    FeedbackSender sender = ThisProgramAsFeedbackSender();
    std::chrono::milliseconds deadline = kFeedbackDeadline;

    // "确定". While the report is being sent the window shows that it waits and takes no second
    // one; closing it meanwhile drops the outcome, the report staying kept in the bank, and the
    // send goes on to its end or its deadline.
    void confirm() override;
    bool sending() const { return sending_; }

protected:
    void loadQuestion() override;

private:
    // The boxes in the order of kFeedbackColumns.
    static const std::array<CategoryBox * FeedbackWindow::*, 10> kBoxes;

    FeedbackReport report() const;
    void setBusy(bool busy);
    // Reports the outcome of a send (empty: success) and closes.
    void finish(const QString& failure);

    bool sending_ = false;
};

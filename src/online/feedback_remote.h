#pragma once

#include <QString>

#include <array>

// A candidate's report on a faulty question, as the vendor's feedback server keeps it: one row
// per question id and section kind, for all installations together.
struct FeedbackReport {
    QString category = QStringLiteral("医药中级");  // the examination category
    QString subjectTitle;                           // the subject's title
    QString lastSectionTitle;                       // the section last opened, or empty
    // image_not_show, not_in_outline, not_in_subject, old_problem, error_word, train_not_stem,
    // train_not_image, train_not_answer, train_error_word, repeat_problem: 1 ticked, 0 not.
    std::array<int, 10> flags{};
    QString note;
    qint64 questionId = 0;
    int sectionKind = 0;
};

// Sends the report to the feedback server reached through ODBC by `connection` (a data source
// name, or a whole connection string); the row of that question and kind is replaced, or added.
// Blocking, and bounded by its time-outs: meant for a worker thread. Empty on success, otherwise
// why it failed.
QString SendFeedback(const QString& connection, const FeedbackReport& report);

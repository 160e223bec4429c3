#pragma once

#include "question_form_window.h"

class QPlainTextEdit;

// The note on one question: the question above, read-only, the note below.
class NotesWindow : public QuestionFormWindow {
    Q_OBJECT
public:
    NotesWindow(AppContext& app, const QuestionContext& question);

    QPlainTextEdit* noteEdit;

    // "确定": stores the note and says so; the window stays open.
    void confirm() override;

protected:
    void loadQuestion() override;
};

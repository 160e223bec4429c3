#pragma once

#include "page_actions.h"

#include <QDialog>

struct AppContext;
class QPlainTextEdit;
class WebBrowserView;

// The note on one question: the question above, read-only, the note below.
class NotesWindow : public QDialog {
    Q_OBJECT
public:
    NotesWindow(AppContext& app, const QuestionContext& question);

    const QuestionContext question;
    WebBrowserView* questionView;
    QPlainTextEdit* noteEdit;

    // "确定": stores the note and says so; the window stays open.
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& app_;
    bool loaded_ = false;
};

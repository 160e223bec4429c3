#pragma once

#include "page_actions.h"

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class WebBrowserView;

// The note on one question: the question above, read-only, the note below.
class TFrm_Notes : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Notes(const QuestionContext& question);

    const QuestionContext question;
    WebBrowserView* WebBrowser1;
    QPlainTextEdit* Memo1;

    // "确定": stores the note and says so; the window stays open.
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

// The notes window shown last.
extern QPointer<TFrm_Notes> Frm_Notes;

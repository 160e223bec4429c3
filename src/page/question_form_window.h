#pragma once

#include "page_actions.h"

#include <QDialog>

struct AppContext;
class QPushButton;
class WebBrowserView;

// A window about one question, modal and centred: the question read-only in a sunken frame above,
// what the candidate writes about it below, "确定" and "取消" at the foot. The question is loaded
// once per opening, after the window runs: closing it while the page still loads ends the load,
// and a restore after minimising shows the window as the candidate left it.
class QuestionFormWindow : public QDialog {
    Q_OBJECT
public:
    const QuestionContext question;
    WebBrowserView* questionView;
    QPushButton* okButton = nullptr;      // "确定": confirm()
    QPushButton* cancelButton = nullptr;  // "取消": closes

    virtual void confirm() = 0;

protected:
    QuestionFormWindow(AppContext& app, const QuestionContext& context, const QString& title);
    // Adds "确定" and "取消" after the window's own controls, so that Tab reaches them last.
    void addButtons();
    // Fills the window from the bank; once per opening.
    virtual void loadQuestion() = 0;
    void showEvent(QShowEvent* event) override;

    AppContext& app_;

private:
    bool loaded_ = false;
};

/*
 * Note window built on QuestionFormWindow: the read-only question sits above and a plain text box
 * below. loadQuestion fills both from the bank for the window's question. confirm stores the text
 * as it stands and reports it; the window stays open.
 */
#include "notes_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "messages.h"
#include "notes.h"
#include "page_document.h"
#include "web_browser_view.h"

#include <QFrame>
#include <QPlainTextEdit>

NotesWindow::NotesWindow(AppContext& app, const QuestionContext& context)
    : QuestionFormWindow(app, context, QStringLiteral("笔记")) {
    setObjectName(QStringLiteral("Frm_Notes"));
    // Without this attribute, a plain QWidget subclass would not paint the #Frm_Notes gradient
    // from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#Frm_Notes { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                       "#F4F9FD, stop:1 #DCEAF5); }"));
    questionView->setCursor(Qt::PointingHandCursor);

    noteEdit = new QPlainTextEdit(this);
    noteEdit->setGeometry(8, 301, 979, 165);
    noteEdit->setFrameShape(QFrame::NoFrame);
    noteEdit->setPlaceholderText(QStringLiteral("在这里写下本题的笔记"));
    noteEdit->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; font-size: 14px; }"));
    addButtons();
}

void NotesWindow::loadQuestion() {
    kv::Database& db = app_.bank.db();
    noteEdit->setPlainText(LoadNote(db, question.questionId));
    // The note is filled in before the question page is loaded.
    LoadPage(questionView, NotesBody(db, question.sectionKind, question.questionId));
}

void NotesWindow::confirm() {
    // Empty text is stored as an empty note; it does not remove the row.
    SaveNote(app_.bank.db(), question, noteEdit->toPlainText());
    app_.messages.info(QStringLiteral("笔记保存成功！"));
}

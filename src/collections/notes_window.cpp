#include "notes_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "messages.h"
#include "notes.h"
#include "page_document.h"
#include "web_browser_view.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

NotesWindow::NotesWindow(AppContext& app, const QuestionContext& context)
    : question(context), app_(app) {
    setWindowTitle(QStringLiteral("笔记"));
    setFixedSize(997, 514);
    setModal(true);
    setObjectName(QStringLiteral("Frm_Notes"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#Frm_Notes { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 "
                       "#F4F9FD, stop:1 #DCEAF5); }"));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(8, 8, 980, 287);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    questionView = new WebBrowserView(frame);
    questionView->setCursor(Qt::PointingHandCursor);
    inside->addWidget(questionView);

    noteEdit = new QPlainTextEdit(this);
    noteEdit->setGeometry(8, 301, 979, 165);
    noteEdit->setFrameShape(QFrame::NoFrame);
    noteEdit->setPlaceholderText(QStringLiteral("在这里写下本题的笔记"));
    noteEdit->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; font-size: 14px; }"));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(409, 473, 98, 33);
    connect(ok, &QPushButton::clicked, this, &NotesWindow::confirm);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(521, 472, 99, 34);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void NotesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per opening: a restore after minimising shows the window again, with the note as the
    // candidate left it.
    if (loaded_)
        return;
    loaded_ = true;
    // The page loads once the window runs: closing it while the page still loads then ends it.
    QTimer::singleShot(0, this, [this] {
        kv::Database& db = app_.bank.db();
        noteEdit->setPlainText(LoadNote(db, question.questionId));
        LoadPage(questionView, NotesBody(db, question.sectionKind, question.questionId));
    });
}

void NotesWindow::confirm() {
    SaveNote(app_.bank.db(), question, noteEdit->toPlainText());
    app_.messages.info(QStringLiteral("笔记保存成功！"));
}

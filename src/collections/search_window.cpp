/*
 * Modal, frameless search dialog with its own drawn title bar, which can be dragged. Below it are
 * a phrase box, four boxes that become SearchBoxes, and find and close buttons. search runs
 * SearchQuestions on the phrase for functionType with a wait cursor, logs how many hits were
 * stored, then shows the outcome's text as a plain message, an info message or nothing. Each
 * showing clears the phrase and focuses it.
 */
#include "search_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "logging.h"
#include "messages.h"
#include "picture_button.h"
#include "question_search.h"
#include "window_chrome.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Used for the dialog's width, the title bar's width and the place of its close button.
constexpr int kWidth = 450;
constexpr int kTitleHeight = 34;
}  // namespace

SearchWindow::SearchWindow(AppContext& app) : app_(app) {
    setObjectName(QStringLiteral("Frm_Problem_Search"));
    setWindowTitle(QStringLiteral("试题查找"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, 331);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#Frm_Problem_Search { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F9FD,"
        " stop:1 #DCEAF5); border: 1px solid #1180C8; }"
        "QLabel, QCheckBox { font-size: 14px; color: #1F3B57; }"
        "QLineEdit { font-size: 15px; padding: 3px 6px; border: 1px solid #92B4CF; background: "
        "white; }"
        "QPushButton { font-size: 14px; color: white; background: #21AFF3; border: 1px solid "
        "#0F99DB; }"
        "QPushButton:hover { background: #4EBFF5; }"));

    auto* titleBar = new QWidget(this);
    titleBar->setGeometry(0, 0, kWidth, kTitleHeight);
    new BackgroundPicture(titleBar, QStringLiteral("title_bg.jpg"));
    auto* caption = new QLabel(QStringLiteral("试题查询"), titleBar);
    caption->setGeometry(14, 8, 200, 18);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
    auto* imgClose = new PictureButton(QStringLiteral("imgClose"), PictureSet::TitleBar, titleBar);
    imgClose->setCaption(QStringLiteral("关闭"));
    // 450 − 27 = 423, so the 27 px button sits flush with the right edge.
    imgClose->setGeometry(kWidth - 27, 4, 27, 22);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
    (new WindowDragger(this))->watch(titleBar);

    auto* title = new QLabel(QStringLiteral("试题查找内容："), this);
    title->setGeometry(30, 56, 200, 22);
    phraseEdit = new QLineEdit(this);
    phraseEdit->setGeometry(30, 84, 390, 32);
    phraseEdit->setPlaceholderText(QStringLiteral("至少三个字，例如：青霉素"));

    // Each box is 170×24 at the given place, captioned from UTF-8 text.
    const auto box = [this](const char* text, int x, int y) {
        auto* b = new QCheckBox(QString::fromUtf8(text), this);
        b->setGeometry(x, y, 170, 24);
        return b;
    };
    singleChoice = box("单选题", 40, 144);
    sharedAnswers = box("共用备选答案", 230, 144);
    sharedStems = box("共用题干单选题", 40, 186);
    cases = box("案例分析题", 230, 186);

    auto* findButton = new QPushButton(QStringLiteral("查找试题"), this);
    findButton->setGeometry(105, 260, 110, 34);
    connect(findButton, &QPushButton::clicked, this, &SearchWindow::search);
    // Enter in the search box searches through this button alone: the box passes the key on to
    // the window, which presses its default button.
    findButton->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("关闭查找"), this);
    closeButton->setGeometry(235, 260, 110, 34);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    CentreOnScreen(this, ScreenArea::Whole);
}

void SearchWindow::showEvent(QShowEvent* event) {
    // The base showEvent runs first; the phrase is cleared after it.
    QDialog::showEvent(event);
    phraseEdit->clear();
    // The phrase is typed at once: the window takes the keyboard as it appears.
    activateWindow();
    phraseEdit->setFocus();
}

void SearchWindow::search() {
    // Brace order follows the SearchBoxes fields: single choice, shared answers, shared stems,
    // cases.
    const SearchBoxes boxes{singleChoice->isChecked(), sharedAnswers->isChecked(),
                            sharedStems->isChecked(), cases->isChecked()};
    // The search runs on the GUI thread until it ends, and the wait cursor shows for that time.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SearchOutcome outcome =
        SearchQuestions(app_.bank.db(), functionType, phraseEdit->text(), boxes);
    QApplication::restoreOverrideCursor();
    // The phrase is logged as typed; only SearchQuestions trims it.
    qCDebug(lcCollections) << "search for" << phraseEdit->text() << "stored" << outcome.stored;
    switch (outcome.kind) {
        // None: the search ran through and its hits are stored without a message.
        case SearchOutcome::Message::None:
            break;
        case SearchOutcome::Message::Plain:
            app_.messages.plain(outcome.text);
            break;
        case SearchOutcome::Message::Info:
            app_.messages.info(outcome.text);
            break;
    }
}

#include "search_window.h"

#include "dm_sqlite.h"
#include "messages.h"
#include "picture_button.h"
#include "question_search.h"
#include "window_chrome.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

QPointer<TFrm_Problem_Search> Frm_Problem_Search;

namespace {
constexpr int kWidth = 450;
constexpr int kTitleHeight = 34;
}  // namespace

TFrm_Problem_Search::TFrm_Problem_Search() {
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

    auto* rzpnlTop = new QWidget(this);
    rzpnlTop->setGeometry(0, 0, kWidth, kTitleHeight);
    new BackgroundPicture(rzpnlTop, QStringLiteral("title_bg.jpg"));
    auto* caption = new QLabel(QStringLiteral("试题查询"), rzpnlTop);
    caption->setGeometry(14, 8, 200, 18);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
    auto* imgClose = new PictureButton(QStringLiteral("imgClose"), PictureSet::TitleBar, rzpnlTop);
    imgClose->setGeometry(kWidth - 27, 4, 27, 22);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
    (new WindowDragger(this))->watch(rzpnlTop);

    auto* Label1 = new QLabel(QStringLiteral("试题查找内容："), this);
    Label1->setGeometry(30, 56, 200, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(30, 84, 390, 32);
    Edit1->setPlaceholderText(QStringLiteral("至少三个字，例如：青霉素"));

    const auto box = [this](const char* text, int x, int y) {
        auto* b = new QCheckBox(QString::fromUtf8(text), this);
        b->setGeometry(x, y, 170, 24);
        return b;
    };
    RadioProblem = box("单选题", 40, 144);
    CommonAnswerProblem = box("共用备选答案", 230, 144);
    CommonProblem = box("共用题干单选题", 40, 186);
    ReadProblem = box("案例分析题", 230, 186);

    auto* Button1 = new QPushButton(QStringLiteral("查找试题"), this);
    Button1->setGeometry(105, 260, 110, 34);
    connect(Button1, &QPushButton::clicked, this, &TFrm_Problem_Search::Button1Click);
    // Enter in the search box searches through this button alone: the box passes the key on to
    // the window, which presses its default button.
    Button1->setDefault(true);
    auto* Button3 = new QPushButton(QStringLiteral("关闭查找"), this);
    Button3->setGeometry(235, 260, 110, 34);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFrm_Problem_Search::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->clear();
    // The phrase is typed at once: the window takes the keyboard as it appears.
    activateWindow();
    Edit1->setFocus();
}

void TFrm_Problem_Search::Button1Click() {
    const SearchBoxes boxes{RadioProblem->isChecked(), CommonAnswerProblem->isChecked(),
                            CommonProblem->isChecked(), ReadProblem->isChecked()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SearchOutcome outcome =
        SearchQuestions(Dm_Sqlite->db(), functionType, Edit1->text(), boxes);
    QApplication::restoreOverrideCursor();
    switch (outcome.kind) {
        case SearchOutcome::Message::None:
            break;
        case SearchOutcome::Message::Plain:
            PlainMessage(outcome.text);
            break;
        case SearchOutcome::Message::Info:
            InfoDlg(outcome.text);
            break;
    }
}

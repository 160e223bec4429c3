#include "practice_window.h"

#include "dm_sqlite.h"
#include "page_document.h"
#include "picture_button.h"
#include "practice_builders.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

QPointer<TFrm_Problem> Frm_Problem;

namespace {

constexpr int kNavigatorWidth = 220;
constexpr int kCounterWidth = 131;

NavigatorColour colourOf(AnswerState state) {
    return state == AnswerState::Right   ? NavigatorColour::Green
           : state == AnswerState::Wrong ? NavigatorColour::Red
                                         : NavigatorColour::Face;
}

QLabel* navigatorLabel(QWidget* parent, const QString& text, int x, int y, const char* colour) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px;")
                             .arg(QLatin1String(colour)));
    return label;
}

}  // namespace

TFrm_Problem::TFrm_Problem(const SectionRow& row, const QString& statusText, PageHooks hooks)
    : section(row), navigator_(int(row.count)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(row.title);
    resize(1050, 712);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* rzpnlTop = new QWidget(this);
    rzpnlTop->setFixedHeight(34);
    new BackgroundPicture(rzpnlTop, QStringLiteral("title_bg.jpg"));
    Lbl_Title = new QLabel(row.title, rzpnlTop);
    Lbl_Title->setGeometry(20, 8, 900, 18);
    Lbl_Title->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 13px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));
    auto* titleRow = new QHBoxLayout(rzpnlTop);
    titleRow->setContentsMargins(0, 4, 0, 8);
    titleRow->addStretch(1);
    titleRow->addWidget(MakeTitleButtons(rzpnlTop));
    layout->addWidget(rzpnlTop);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    wb1 = new WebBrowserView(this);
    middle->addWidget(wb1, 1);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFixedWidth(kNavigatorWidth);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    navigatorArea_ = MakeNavigatorArea(QColor(0xF4, 0xF9, 0xFD), QColor(0xE3, 0xEE, 0xF7));
    ScrollBox1->setWidget(navigatorArea_);
    ScrollBox1->setWidgetResizable(false);
    middle->addWidget(ScrollBox1);
    layout->addLayout(middle, 1);

    Lbl_Result = navigatorLabel(navigatorArea_, QStringLiteral("已完成： 0 题"), 22, 14, "#008000");
    Lbl_Not_Result = navigatorLabel(navigatorArea_, QString(), 22, 33, "#FF0000");
    LblTotal = navigatorLabel(navigatorArea_, QString(), 22, 52, "palette(window-text)");
    const struct {
        int x;
        QString colour;
        const char* label;
    } swatches[] = {{8, kNavigatorGreen.name(), "正确"},
                    {72, kNavigatorRed.name(), "错误"},
                    {136, QStringLiteral("palette(button)"), "未答"}};
    for (const auto& s : swatches) {
        auto* swatch = new QWidget(navigatorArea_);
        swatch->setGeometry(s.x, 76, 25, 17);
        swatch->setAttribute(Qt::WA_StyledBackground);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #8FA9BF;").arg(s.colour));
        auto* caption = new QLabel(QString::fromUtf8(s.label), navigatorArea_);
        caption->move(s.x + 31, 78);
    }

    auto* bottom = new QWidget(this);
    StatusBar1 = MakeStatusPanels(bottom);
    StatusBar1[0]->setText(statusText);
    layout->addWidget(bottom);

    auto* dragger = new WindowDragger(this);
    dragger->watch(rzpnlTop);
    dragger->watch(bottom);
    connect(findChild<PictureButton*>(QStringLiteral("imgMin")), &PictureButton::clicked, this,
            &MinimiseApplication);
    connect(findChild<PictureButton*>(QStringLiteral("imgMax")), &PictureButton::clicked, this,
            &TFrm_Problem::imgMaxClick);
    connect(findChild<PictureButton*>(QStringLiteral("imgClose")), &PictureButton::clicked, this,
            &QWidget::close);

    hooks.recolour = [this](int n, const QString& result) { recolour(n, result); };
    // Actions on this page work on this window's own section.
    actions_ = std::make_unique<PageActions>(
        LinkHost::Practice, wb1,
        [row] { return std::pair<int, qint64>(int(row.kind), row.treeId); }, std::move(hooks));
    actions_->attach();
    // Closing while the page loads or a page action runs is carried out once they are done.
    new CloseAfterWaits(this, wb1);
}

void TFrm_Problem::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrm_Problem::FormShow() {
    // Kinds without a builder leave the view blank; the navigator is built all the same.
    if (auto body = practice::PracticePageBody(Dm_Sqlite->db(), int(section.kind), section.treeId))
        WBLoadHTML(wb1, std::move(*body));
    generalPanel(int(section.count));
    LblTotal->setText(navigator_.totalText());
    Lbl_Not_Result->setText(navigator_.openText());
    for (QLabel* label : {Lbl_Not_Result, LblTotal, Lbl_Result})
        label->setFixedWidth(kCounterWidth);
}

void TFrm_Problem::generalPanel(int count) {
    int bottom = 100;
    for (int n = 1; n <= count; ++n) {
        QPushButton* button = MakeNavigatorButton(QString::number(n), navigatorArea_);
        button->setObjectName(QStringLiteral("Dy_panel%1").arg(n));
        button->setGeometry(QRect(NavigatorButtonPos(n, count), QSize(27, 27)));
        connect(button, &QPushButton::clicked, this, [this, n] { BtnOnclick(n); });
        button->show();
        buttons_.append(button);
        bottom = std::max(bottom, button->geometry().bottom());
    }
    navigatorArea_->resize(kNavigatorWidth - 18, bottom + 12);
}

QPushButton* TFrm_Problem::navigatorButton(int n) const {
    return n >= 1 && n <= buttons_.size() ? buttons_[n - 1] : nullptr;
}

void TFrm_Problem::BtnOnclick(int n) {
    wb1->runScript(
        QStringLiteral("function showpoint(){document.location.href = '#point_%1';}showpoint();")
            .arg(n));
}

void TFrm_Problem::recolour(int n, const QString& result) {
    navigator_.record(n, result);
    if (QPushButton* button = navigatorButton(n))
        SetNavigatorColour(button, colourOf(navigator_.state(n)));
    Lbl_Result->setText(navigator_.doneText());
    Lbl_Not_Result->setText(navigator_.openText());
}

void TFrm_Problem::imgMaxClick() {
    ToggleMaximised(this, findChild<PictureButton*>(QStringLiteral("imgMax")));
}

#include "exam_window.h"

#include "action_link.h"
#include "app_path.h"
#include "dm_sqlite.h"
#include "exam_markup.h"
#include "messages.h"
#include "paper_assembly.h"
#include "picture_button.h"
#include "scoring.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

QPointer<TFrm_PeopleMachineMain> Frm_PeopleMachineMain;
QPointer<TFrm_Knowledge> Frm_Knowledge;

namespace {

constexpr int kMinutes = 120;
constexpr int kNavigatorWidth = 240;

// A bar button whose picture carries its label; greyed when it cannot be used.
QPushButton* pictureButton(QWidget* parent, const char* picture, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(113, 45);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(%1); }")
                         .arg(PicturePath(QLatin1String(picture))));
    // A button that cannot be used keeps its picture, faded.
    auto* fade = new QGraphicsOpacityEffect(b);
    fade->setOpacity(1.0);
    b->setGraphicsEffect(fade);
    return b;
}

void setUsable(QPushButton* b, bool usable) {
    b->setEnabled(usable);
    static_cast<QGraphicsOpacityEffect*>(b->graphicsEffect())->setOpacity(usable ? 1.0 : 0.4);
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

}  // namespace

TFrm_PeopleMachineMain::TFrm_PeopleMachineMain() {
    setObjectName(QStringLiteral("Frm_PeopleMachineMain"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("人机对话"));
    setStyleSheet(
        QStringLiteral("#Frm_PeopleMachineMain { background: #EAF2F9; }"
                       "QLabel { font-size: 14px; color: #1F3B57; }"));
    setAttribute(Qt::WA_StyledBackground);
    resize(1280, 800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar with the close picture.
    auto* pnl1 = new QWidget(this);
    pnl1->setFixedHeight(34);
    new BackgroundPicture(pnl1, QStringLiteral("title_bg.jpg"));
    auto* caption = label(pnl1, QStringLiteral("人机对话"));
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));
    auto* img2 = new PictureButton(QStringLiteral("imgClose"), PictureSet::TitleBar, pnl1);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setFixedSize(27, 22);
    connect(img2, &PictureButton::clicked, this, &QWidget::close);
    auto* titleRow = new QHBoxLayout(pnl1);
    titleRow->setContentsMargins(14, 4, 0, 8);
    titleRow->addWidget(caption);
    titleRow->addStretch(1);
    titleRow->addWidget(img2);
    layout->addWidget(pnl1);

    // The candidate's particulars, fixed.
    auto* pnl7 = new QWidget(this);
    pnl7->setFixedHeight(56);
    auto* header = new QGridLayout(pnl7);
    header->setContentsMargins(24, 6, 24, 6);
    const char* particulars[] = {"所在教室：01教室",   "姓名：测试考生 ",    "当前场次：测试场次",
                                 "准考证号：0000001 ", "报考专业：测试专业", "座位号：0001号"};
    for (int i = 0; i < 6; ++i)
        header->addWidget(label(pnl7, QString::fromUtf8(particulars[i])), i / 3, i % 3);
    layout->addWidget(pnl7);

    // The page, and the navigator on the right.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(20, 0, 0, 0);
    middle->setSpacing(20);
    auto* page = new QWidget(this);
    new BackgroundPicture(page, QStringLiteral("exam_bg.jpg"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    wb1 = new WebBrowserView(page);
    pageLayout->addWidget(wb1);
    middle->addWidget(page, 1);

    auto* ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFixedWidth(kNavigatorWidth);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navigatorArea_ = MakeNavigatorArea(QColor(0xF4, 0xF9, 0xFD), QColor(0xF4, 0xF9, 0xFD));
    ScrollBox1->setWidget(navigatorArea_);
    const struct {
        int x;
        QColor colour;
        const char* text;
    } legend[] = {
        {14, kNavigatorGreen, "已答"}, {84, kNavigatorRed, "在答"}, {154, QColor(), "未答"}};
    QList<QLabel*> legendLabels;
    for (const auto& l : legend) {
        auto* swatch = new QWidget(navigatorArea_);
        swatch->setGeometry(l.x, 20, 25, 17);
        swatch->setAttribute(Qt::WA_StyledBackground);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #8FA9BF;")
                .arg(l.colour.isValid() ? l.colour.name() : QStringLiteral("palette(button)")));
        legendLabels << label(navigatorArea_, QString::fromUtf8(l.text));
        legendLabels.last()->move(l.x + 30, 20);
    }
    Lbl_right = legendLabels[0];
    Lbl_Error = legendLabels[1];
    middle->addWidget(ScrollBox1);
    layout->addLayout(middle, 1);

    // Moves, calculator, hand-in, time and progress.
    auto* pnl8 = new QWidget(this);
    pnl8->setFixedHeight(64);
    auto* bottom = new QHBoxLayout(pnl8);
    bottom->setContentsMargins(20, 8, 20, 8);
    btn_Prev = pictureButton(pnl8, "exam_prev.png", "btn_Prev");
    btn_Next = pictureButton(pnl8, "exam_next.png", "btn_Next");
    btn3 = pictureButton(pnl8, "exam_calc.png", "btn3");
    btn5 = pictureButton(pnl8, "exam_handin.png", "btn5");
    for (QPushButton* b : {btn_Prev, btn_Next, btn3, btn5})
        bottom->addWidget(b);
    bottom->addSpacing(24);
    bottom->addWidget(label(pnl8, QStringLiteral("考试总时间是120分钟，剩余时间是：")));
    Label9 = label(pnl8, QString::number(kMinutes));
    Label9->setStyleSheet(QStringLiteral("color: #E53935; font-weight: bold; font-size: 18px;"));
    bottom->addWidget(Label9);
    bottom->addWidget(label(pnl8, QStringLiteral("分钟")));
    bottom->addStretch(1);
    bottom->addWidget(label(pnl8, QStringLiteral("总题数：")));
    ProgressBar1 = new QProgressBar(pnl8);
    ProgressBar1->setFixedWidth(160);
    ProgressBar1->setTextVisible(false);
    bottom->addWidget(ProgressBar1);
    Lbl_Curr_Total = label(pnl8, QStringLiteral("0"));
    Lbl_Total = label(pnl8, QStringLiteral("/0"));
    bottom->addWidget(Lbl_Curr_Total);
    bottom->addWidget(Lbl_Total);
    layout->addWidget(pnl8);

    connect(btn_Prev, &QPushButton::clicked, this, &TFrm_PeopleMachineMain::btn_PrevClick);
    connect(btn_Next, &QPushButton::clicked, this, &TFrm_PeopleMachineMain::btn_NextClick);
    connect(btn3, &QPushButton::clicked, this, &TFrm_PeopleMachineMain::openCalculator);
    connect(btn5, &QPushButton::clicked, this, &TFrm_PeopleMachineMain::btn5Click);

    // Answers come as "http://scbt_" + lsid; everything else on the page stays where it is.
    wb1->setNavigationHandler(
        {[](const QString& url) { return ParseActionLink(url, LinkHost::Exam).has_value(); },
         [this](const QString& url, const LinkValues& held) { answered(url, held); }});
    // Closing while the page loads or an answer waits to be recorded is carried out once they
    // are done.
    new CloseAfterWaits(this, wb1);

    tmr1.setInterval(60000);
    connect(&tmr1, &QTimer::timeout, this, &TFrm_PeopleMachineMain::tmrtime1Timer);
    tmr1.start();
}

TFrm_PeopleMachineMain::~TFrm_PeopleMachineMain() {
    calculator_.close();  // the calculator leaves the room with the candidate
}

void TFrm_PeopleMachineMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFrm_PeopleMachineMain::FormShow() {
    kv::Database& db = Dm_Sqlite->db();
    try {
        AssemblePaper(db);
        buildNavigator();
        items_ = ExamItemCount(db);
    } catch (const std::exception& e) {
        // Without a paper there is nothing to sit: say why and leave the room.
        InfoDlg(QString::fromUtf8(e.what()));
        close();
        return;
    }
    Lbl_Total->setText(QStringLiteral("/") + QString::number(items_));
    ProgressBar1->setMaximum(std::max(items_, 1));
    notices_ = {};
    JiaoJuan_Flag = false;
    if (showPage(1))
        NowPageCount = 1;
    PageStatus();
}

void TFrm_PeopleMachineMain::buildNavigator() {
    const NavigatorLayout layout = ExamNavigatorLayout(Dm_Sqlite->db());
    int bottom = 60;
    for (const NavigatorHeading& h : layout.headings) {
        auto* heading = new QLabel(h.title, navigatorArea_);
        heading->setGeometry(h.geometry);
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
        heading->show();
        bottom = std::max(bottom, h.geometry.bottom());
    }
    for (const NavigatorButton& b : layout.buttons) {
        QPushButton* button = MakeNavigatorButton(b.caption, navigatorArea_);
        button->setObjectName(QStringLiteral("Dy_panel%1").arg(b.lsid));
        button->setGeometry(b.geometry);
        connect(button, &QPushButton::clicked, this, [this, lsid = b.lsid] { BtnOnclick(lsid); });
        button->show();
        bottom = std::max(bottom, b.geometry.bottom());
    }
    navigatorArea_->resize(kNavigatorWidth - 18, bottom + 20);
}

QPushButton* TFrm_PeopleMachineMain::navigatorButton(int lsid) const {
    return navigatorArea_->findChild<QPushButton*>(QStringLiteral("Dy_panel%1").arg(lsid));
}

void TFrm_PeopleMachineMain::colour(int lsid, NavigatorColour c) {
    if (QPushButton* b = navigatorButton(lsid))
        SetNavigatorColour(b, c);
}

bool TFrm_PeopleMachineMain::showPage(int n) {
    // A page that cannot be built leaves the previous one in place, and the move undone.
    try {
        return ExamPageBody(Dm_Sqlite->db(), n, JiaoJuan_Flag, wb1).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

void TFrm_PeopleMachineMain::PageStatus() {
    setUsable(btn_Next, NowPageCount < items_);
    setUsable(btn_Prev, NowPageCount > 1);
    if (JiaoJuan_Flag)
        return;  // the results stay on the navigator
    for (const auto& [lsid, mark] : ItemMarks(Dm_Sqlite->db()))
        colour(lsid, mark == 1 || mark == 2 ? NavigatorColour::Green : NavigatorColour::Face);
    colour(NowPageCount, NavigatorColour::Red);
}

void TFrm_PeopleMachineMain::move(int target) {
    const MoveDecision decision =
        answerStatus(CountParts(Dm_Sqlite->db()), NowPageCount, target, notices_);
    for (const QString& notice : decision.notices)
        InfoDlg(notice);
    if (decision.refused) {
        InfoDlg(RefusedMoveMessage());
        return;
    }
    if (!showPage(target))
        return;
    NowPageCount = target;
    PageStatus();
}

void TFrm_PeopleMachineMain::btn_PrevClick() {
    move(NowPageCount - 1);
}

void TFrm_PeopleMachineMain::btn_NextClick() {
    move(NowPageCount + 1);
}

void TFrm_PeopleMachineMain::BtnOnclick(int lsid) {
    move(lsid);
}

void TFrm_PeopleMachineMain::answered(const QString& url, const LinkValues& held) {
    if (scored_)
        return;  // a scored paper takes no more answers
    const auto link = ParseActionLink(url, LinkHost::Exam);
    if (!link)
        return;
    // Page n shows item n: the link names the item the answer was given on, also when the
    // candidate has moved on since.
    const QString judgment = QStringLiteral("result_") + link->id;
    const QString answer = QStringLiteral("useranswer_") + link->id;
    if (!held.contains(judgment) || !held.contains(answer))
        return;
    const int lsid = link->id.toInt();
    kv::Database& db = Dm_Sqlite->db();
    const int mark = AnswerScore(db, lsid, held[judgment], held[answer].toUpper());
    if (mark == 1 || mark == 2)
        colour(lsid, NavigatorColour::Green);
    const int answered = AnsweredCount(db);
    Lbl_Curr_Total->setText(QString::number(answered));
    ProgressBar1->setValue(answered);
}

void TFrm_PeopleMachineMain::openCalculator() {
    // One calculator a room: a second click brings the running one to the front. A missing
    // program is not reported.
    if (calculator_.state() != QProcess::NotRunning) {
        calculator_.write("raise\n");
        return;
    }
    calculator_.start(AppPath() + QStringLiteral("calc"), {});
}

void TFrm_PeopleMachineMain::tmrtime1Timer() {
    const int left = Label9->text().toInt() - 1;
    Label9->setText(QString::number(left));
    if (left > 0)
        return;
    tmr1.stop();
    btn5Click();
}

void TFrm_PeopleMachineMain::btn5Click() {
    if (JiaoJuan_Flag) {
        InfoDlg(QStringLiteral("已交卷，不允许重复交卷！"));
        return;
    }
    // Answers given before the hand-in count; none recorded after the scoring.
    wb1->runPendingActions();
    scored_ = true;
    try {
        HandInPaper(Dm_Sqlite->db());
    } catch (const std::exception& e) {
        // Nothing was recorded; the candidate may try again.
        scored_ = false;
        InfoDlg(QString::fromUtf8(e.what()));
        return;
    }
    const QPointer<TFrm_PeopleMachineMain> self(this);
    TFrm_Knowledge report(this);
    Frm_Knowledge = &report;
    report.exec();
    if (self)
        JiaoJuan_Flag = true;
}

void TFrm_PeopleMachineMain::paintResults() {
    for (const auto& [lsid, mark] : ItemMarks(Dm_Sqlite->db())) {
        if (mark == 1)
            colour(lsid, NavigatorColour::Green);
        else if (mark == 2)
            colour(lsid, NavigatorColour::Red);
    }
    Lbl_right->setText(QStringLiteral("正确"));
    Lbl_Error->setText(QStringLiteral("错误"));
    Lbl_right->adjustSize();
    Lbl_Error->adjustSize();
}

TFrm_Knowledge::TFrm_Knowledge(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_Knowledge"));
    setWindowTitle(QStringLiteral("考试成绩"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(553, 284);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#Frm_Knowledge { background: #F4F9FD; border: 1px solid #1180C8; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setFixedHeight(34);
    new BackgroundPicture(strip, QStringLiteral("title_bg.jpg"));
    auto* logo = new QLabel(strip);
    LoadPicture(logo, QStringLiteral("logo.png"));
    auto* product = new QLabel(QStringLiteral("Korvani"), strip);
    product->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));
    auto* imgClose = new PictureButton(QStringLiteral("imgClose"), PictureSet::TitleBar, strip);
    imgClose->setFixedSize(27, 22);
    connect(imgClose, &PictureButton::clicked, this, &TFrm_Knowledge::SpeedButton1Click);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(10, 4, 0, 8);
    stripRow->addWidget(logo);
    stripRow->addWidget(product);
    stripRow->addStretch(1);
    stripRow->addWidget(imgClose);
    layout->addWidget(strip);
    (new WindowDragger(this))->watch(strip);

    const QStringList titles{QStringLiteral("科目ID"),   QStringLiteral("题型名称"),
                             QStringLiteral("试题数目"), QStringLiteral("答对数目"),
                             QStringLiteral("总分"),     QStringLiteral("得分"),
                             QStringLiteral("正确率")};
    RzDBGrid1 = new QTableWidget(0, int(titles.size()), this);
    RzDBGrid1->setHorizontalHeaderLabels(titles);
    RzDBGrid1->setColumnHidden(0, true);
    // The part's title 60 wide (in full as its hint); the counts share the rest.
    RzDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    RzDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    RzDBGrid1->setColumnWidth(1, 60);
    RzDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RzDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzDBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    RzDBGrid1->verticalHeader()->setVisible(false);
    layout->addWidget(RzDBGrid1, 1);

    auto* bottom = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(8, 6, 8, 6);
    auto* SpeedButton1 = new QPushButton(QStringLiteral("查看试卷答题情况"), bottom);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrm_Knowledge::SpeedButton1Click);
    bottomRow->addStretch(1);
    bottomRow->addWidget(SpeedButton1);
    layout->addWidget(bottom);
}

void TFrm_Knowledge::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QVector<KnowledgeScore> scores = KnowledgeScores(Dm_Sqlite->db());
    RzDBGrid1->setRowCount(int(scores.size()));
    for (int r = 0; r < scores.size(); ++r) {
        const KnowledgeScore& s = scores[r];
        const QString cells[] = {QString::number(s.SUBJECT_TYPE_ID),
                                 s.SUBJECT_TYPE_TITLE,
                                 QString::number(s.PROBLEM_TOTAL),
                                 QString::number(s.RIGHT_TOTAL),
                                 QString::number(s.SCORE_TOTAL),
                                 QString::number(s.SCORE),
                                 QString::number(s.ACCURACY) + QLatin1Char('%')};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            RzDBGrid1->setItem(r, c, item);
        }
    }
    if (const QWidget* over = parentWidget())
        move(over->geometry().center() - rect().center());
}

void TFrm_Knowledge::SpeedButton1Click() {
    accept();
}

void TFrm_Knowledge::done(int result) {
    // However the report is closed (its button, its close picture, Esc), the results go onto
    // the navigator: there is no other way to them.
    if (Frm_PeopleMachineMain)
        Frm_PeopleMachineMain->paintResults();
    QDialog::done(result);
}

bool BringExamWindowForward() {
    if (!Frm_PeopleMachineMain)
        return false;
    BringForward(Frm_PeopleMachineMain);
    return true;
}

bool OpenExamWindow() {
    // One exam at a time, whichever way it is started: a second window would answer and hand in
    // the paper of the first.
    if (BringExamWindowForward())
        return false;
    auto* window = new TFrm_PeopleMachineMain;
    Frm_PeopleMachineMain = window;
    // The examination room takes the whole screen, also where no window manager sizes it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->geometry());
    window->showFullScreen();
    return true;
}

/*
 * Runs the simulated exam's full-screen room: a page view, the navigator of items, and a bottom
 * bar with the moves, flag, calculator, hand-in, clock and progress. On first show, startPaper
 * either takes up a kept sitting or assembles a new paper, builds the navigator and restores
 * flags, time and page. Every move goes through moveTo, which applies the part rules until the
 * paper is scored, then shows the page and refreshes the bar and navigator. Answers arrive as page
 * links in recordAnswer. handIn scores the paper, shows ScoreReport modally, and then startReview
 * turns the moves into a walk over the chosen filter's items; scored_ is set before the report and
 * handedIn only after it closes.
 */
#include "exam_window.h"

#include "action_link.h"
#include "app_context.h"
#include "app_path.h"
#include "bank_connection.h"
#include "exam_markup.h"
#include "exam_sitting.h"
#include "key_router.h"
#include "logging.h"
#include "messages.h"
#include "page_zoom.h"
#include "paper_assembly.h"
#include "picture_button.h"
#include "scoring.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Used for the side column, the review bar and the navigator scroll box; the navigator area itself
// is made 18 narrower in buildNavigator.
constexpr int kNavigatorWidth = 240;
// Restarted by each new warning, so a second warning within six seconds stays its own full six
// seconds.
constexpr int kNoticeMs = 6000;  // how long a time warning stays

// A bar button whose picture carries its label; greyed when it cannot be used.
QPushButton* pictureButton(QWidget* parent, const char* picture, const char* name,
                           const QString& caption, const QString& key = {}) {
    // Every bar button is 113 by 45. A key given is added to the tooltip, as in "上一题（←）".
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // The picture carries the caption; a screen reader and the tooltip need it in words.
    b->setAccessibleName(caption);
    b->setToolTip(key.isEmpty() ? caption : QStringLiteral("%1（%2）").arg(caption, key));
    b->setFixedSize(113, 45);
    b->setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click leaves the keyboard on the page, where the arrows move.
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(%1); }")
                         .arg(PicturePath(QLatin1String(picture))));
    return b;
}

// A button that cannot be used keeps its picture, or its colours, faded.
void setUsable(QPushButton* b, bool usable, qreal faded = 0.4) {
    // setGraphicsEffect replaces and deletes any earlier effect, so repeated calls do not pile up
    // fades. The navigator buttons use a fainter 0.25.
    b->setEnabled(usable);
    if (usable) {
        b->setGraphicsEffect(nullptr);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(b);
    fade->setOpacity(faded);
    b->setGraphicsEffect(fade);
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Dark blue while time is plenty, orange under 30 minutes, and red for both the under-10 and
// under-5 stages.
QString clockStyle(TimeStage stage) {
    const char* colour = stage == TimeStage::Plenty    ? "#1F3B57"
                         : stage == TimeStage::Under30 ? "#F57C00"
                                                       : "#E53935";
    return QStringLiteral("color: %1; font-weight: bold; font-size: 18px;")
        .arg(QLatin1String(colour));
}

// Asked by eventFilter when the window closes on an open paper that is not yet scored.
QString leaveQuestion() {
    return QStringLiteral(
        "试卷还没有交卷，确定离开考场吗？\r试卷、已答的题和剩余时间都会保留，再次进入人机对话时"
        "可以继续作答。");
}

}  // namespace

// The countdown starts at once at full time; startPaper later resets it to the sitting's time
// through setSecondsLeft.
ExamWindow::ExamWindow(AppContext& app, PaperStart start) : app_(app), start_(start) {
    setObjectName(QStringLiteral("Frm_PeopleMachineMain"));
    // Frameless, so the window draws its own title bar with the close picture below.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Deleting on close clears the room's QPointer to this window, so the room's exam button can
    // open a new one.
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
    auto* titleBar = new QWidget(this);
    titleBar->setFixedHeight(34);
    new BackgroundPicture(titleBar, QStringLiteral("title_bg.jpg"));
    auto* caption = label(titleBar, QStringLiteral("人机对话"));
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));
    auto* closeButton =
        new PictureButton(QStringLiteral("imgClose"), PictureSet::TitleBar, titleBar);
    closeButton->setObjectName(QStringLiteral("img2"));
    closeButton->setCaption(QStringLiteral("关闭"));
    closeButton->setFixedSize(27, 22);
    connect(closeButton, &PictureButton::clicked, this, &QWidget::close);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(14, 4, 0, 8);
    titleRow->addWidget(caption);
    titleRow->addStretch(1);
    titleRow->addWidget(closeButton);
    layout->addWidget(titleBar);

    // The candidate's particulars, fixed.
    auto* particularsBar = new QWidget(this);
    particularsBar->setFixedHeight(56);
    auto* header = new QGridLayout(particularsBar);
    header->setContentsMargins(24, 6, 24, 6);
    // Six fixed entries, three to a row: entry i goes to row i / 3 and column i % 3.
    const char* particulars[] = {"所在教室：01教室",   "姓名：测试考生 ",    "当前场次：测试场次",
                                 "准考证号：0000001 ", "报考专业：测试专业", "座位号：0001号"};
    for (int i = 0; i < 6; ++i)
        header->addWidget(label(particularsBar, QString::fromUtf8(particulars[i])), i / 3, i % 3);
    layout->addWidget(particularsBar);

    // The page, and the navigator on the right.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(20, 0, 0, 0);
    middle->setSpacing(20);
    auto* page = new QWidget(this);
    new BackgroundPicture(page, QStringLiteral("exam_bg.jpg"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageView = new WebBrowserView(page);
    pageView->followZoom(app.zoom);
    pageLayout->addWidget(pageView);
    middle->addWidget(page, 1);

    auto* navigatorScroll = new QScrollArea(this);
    navigatorScroll->setFixedWidth(kNavigatorWidth);
    navigatorScroll->setFrameShape(QFrame::NoFrame);
    navigatorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navigatorArea_ = MakeNavigatorArea(QColor(0xF4, 0xF9, 0xFD), QColor(0xF4, 0xF9, 0xFD));
    navigatorScroll->setWidget(navigatorArea_);
    // The third swatch has no colour and shows the button palette, as an unanswered navigator
    // button does.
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
    // The first two labels are kept so that paintResults can rename them 正确 and 错误 after scoring,
    // when green and red come to mean right and wrong.
    rightLegend = legendLabels[0];
    wrongLegend = legendLabels[1];
    auto* flagSwatch = new QWidget(navigatorArea_);
    flagSwatch->setGeometry(14, 44, 25, 17);
    flagSwatch->setAttribute(Qt::WA_StyledBackground);
    flagSwatch->setStyleSheet(
        QStringLiteral("background: palette(button); border: 1px solid #8FA9BF;"));
    SetNavigatorFlag(flagSwatch, true);
    label(navigatorArea_, QStringLiteral("标记"))->move(44, 44);

    // Above the navigator, once the paper is handed in: which items to review.
    auto* side = new QWidget(this);
    side->setFixedWidth(kNavigatorWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    // Stays hidden until startReview shows it after the hand-in.
    reviewBar = new QWidget(side);
    reviewBar->setObjectName(QStringLiteral("reviewBar"));
    reviewBar->setAttribute(Qt::WA_StyledBackground);
    reviewBar->setStyleSheet(QStringLiteral(
        "#reviewBar { background: #F4F9FD; border-bottom: 1px solid #C9DDEC; }"
        "QPushButton { border: 1px solid #8FA9BF; border-radius: 3px; background: white;"
        " padding: 3px 0; font-size: 12px; color: #1F3B57; }"
        "QPushButton:checked { background: #1180C8; color: white; border-color: #0C73B5; }"
        "QPushButton:disabled { color: #9AAAB8; }"
        "QPushButton:focus { border: 2px solid #F57C00; }"));
    auto* reviewRow = new QHBoxLayout(reviewBar);
    reviewRow->setContentsMargins(6, 8, 6, 8);
    reviewRow->setSpacing(3);
    // A QButtonGroup is exclusive by default, so checking one filter unchecks the others.
    auto* reviewGroup = new QButtonGroup(reviewBar);
    for (const ReviewFilter filter : kReviewFilters) {
        auto* b = new QPushButton(ReviewFilterTitle(filter), reviewBar);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setCursor(Qt::PointingHandCursor);
        reviewGroup->addButton(b);
        reviewRow->addWidget(b);
        reviewButtons << b;
        connect(b, &QPushButton::clicked, this, [this, filter] { setReviewFilter(filter); });
        // eventFilter moves the filter choice with the Left and Right keys while one of these
        // buttons has focus.
        b->installEventFilter(this);  // the arrow keys choose among the filters
    }
    reviewBar->hide();
    sideLayout->addWidget(reviewBar);
    sideLayout->addWidget(navigatorScroll, 1);
    middle->addWidget(side);
    layout->addLayout(middle, 1);

    // Moves, calculator, hand-in, time and progress.
    auto* bottomBar = new QWidget(this);
    bottomBar->setFixedHeight(64);
    auto* bottom = new QHBoxLayout(bottomBar);
    bottom->setContentsMargins(20, 8, 20, 8);
    previousButton = pictureButton(bottomBar, "exam_prev.png", "btn_Prev", QStringLiteral("上一题"),
                                   QStringLiteral("←"));
    nextButton = pictureButton(bottomBar, "exam_next.png", "btn_Next", QStringLiteral("下一题"),
                               QStringLiteral("→"));
    flagButton = pictureButton(bottomBar, "exam_flag.png", "btnFlag", QStringLiteral("标记"),
                               QStringLiteral("F"));
    // The calculator has no key of its own.
    calculatorButton = pictureButton(bottomBar, "exam_calc.png", "btn3", QStringLiteral("计算器"));
    handInButton = pictureButton(bottomBar, "exam_handin.png", "btn5", QStringLiteral("交卷"),
                                 QStringLiteral("Ctrl+Enter"));
    for (QPushButton* b : {previousButton, nextButton, flagButton, calculatorButton, handInButton})
        bottom->addWidget(b);
    bottom->addSpacing(24);
    bottom->addWidget(label(bottomBar, QStringLiteral("考试总时间是120分钟，剩余时间是：")));
    minutesLeft = label(bottomBar, QString());
    minutesLeft->setStyleSheet(clockStyle(clockStage_));
    bottom->addWidget(minutesLeft);
    bottom->addWidget(label(bottomBar, QStringLiteral("分钟")));
    bottom->addStretch(1);
    bottom->addWidget(label(bottomBar, QStringLiteral("总题数：")));
    progress = new QProgressBar(bottomBar);
    progress->setFixedWidth(160);
    progress->setTextVisible(false);
    bottom->addWidget(progress);
    answeredCount = label(bottomBar, QStringLiteral("0"));
    itemCount = label(bottomBar, QStringLiteral("/0"));
    bottom->addWidget(answeredCount);
    bottom->addWidget(itemCount);
    layout->addWidget(bottomBar);

    // Tab goes from the page to the review filters, then along the bar.
    const QList<QWidget*> tabs{
        pageView,       reviewButtons[0], reviewButtons[1], reviewButtons[2], reviewButtons[3],
        previousButton, nextButton,       flagButton,       calculatorButton, handInButton};
    for (qsizetype i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);
    connect(previousButton, &QPushButton::clicked, this, &ExamWindow::showPrevious);
    connect(nextButton, &QPushButton::clicked, this, &ExamWindow::showNext);
    connect(flagButton, &QPushButton::clicked, this, &ExamWindow::toggleFlag);
    connect(calculatorButton, &QPushButton::clicked, this, &ExamWindow::openCalculator);
    connect(handInButton, &QPushButton::clicked, this, &ExamWindow::requestHandIn);
    // Keys pressed in the window are turned into commands and handed to carryOut, which says
    // whether it handled them.
    new KeyRouter(this, pageView, KeyWindow::Exam,
                  [this](const KeyCommand& command) { return carryOut(command); });

    // The time warning stands over the foot of the page and leaves the keyboard where it is.
    timeNotice = new QLabel(this);
    timeNotice->setObjectName(QStringLiteral("timeNotice"));
    // The notice lets clicks through to the page below it and never takes focus.
    timeNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    timeNotice->setFocusPolicy(Qt::NoFocus);
    timeNotice->setStyleSheet(
        QStringLiteral("#timeNotice { background: rgba(245, 124, 0, 235); color: white; "
                       "font-size: 16px; font-weight: bold; border-radius: 6px; "
                       "padding: 10px 22px; }"));
    timeNotice->hide();
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, timeNotice, &QWidget::hide);

    // Answers come as "http://scbt_" + lsid; everything else on the page stays where it is.
    pageView->setNavigationHandler(
        {[](const QString& url) { return ParseActionLink(url, LinkHost::Exam).has_value(); },
         [this](const QString& url, const LinkValues& held) { recordAnswer(url, held); }});
    // Closing while the page loads or an answer waits to be recorded is carried out once they
    // are done; the question whether to leave comes first, as the filter installed last.
    new CloseAfterWaits(this, pageView);
    installEventFilter(this);
    // A program that quits with the room open keeps the paper as left.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ExamWindow::saveSitting);

    countdown.setInterval(1000);
    connect(&countdown, &QTimer::timeout, this, &ExamWindow::onCountdownTick);
    setSecondsLeft(kExamSeconds);
    countdown.start();
}

ExamWindow::~ExamWindow() {
    // The calculator is a separate process; closing it here ends it with the window.
    calculator_.close();  // the calculator leaves the room with the candidate
}

void ExamWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event can come again, for example after the window is restored, but the paper is
    // started only once.
    if (shown_)
        return;
    shown_ = true;
    pageView->setFocus();  // the keys answer from the start
    startPaper();
}

// Resume takes up the kept sitting when there is one for the current paper. With no sitting, or
// with a New start, a paper is assembled. A failure here closes the window before paperOpen_ is
// set, so no sitting is saved for it.
void ExamWindow::startPaper() {
    kv::Database& db = app_.bank.db();
    std::optional<Sitting> kept;
    try {
        if (start_ == PaperStart::Resume)
            kept = LoadSitting(db);
        if (!kept)
            AssemblePaper(db);
        buildNavigator();
        items_ = ExamItemCount(db);
        qCInfo(lcExam) << (kept ? "paper taken up again," : "new paper of") << items_ << "items";
    } catch (const std::exception& e) {
        // Without a paper there is nothing to sit: say why and leave the room.
        app_.messages.info(QString::fromUtf8(e.what()));
        close();
        return;
    }
    // From here on saveSitting writes, flags toggle, and Choose keys reach the page.
    paperOpen_ = true;
    if (!kept) {
        try {
            StartSitting(db);
        } catch (const std::exception& e) {
            // The exam goes on; only a paper left unfinished cannot be taken up again.
            qCWarning(lcExam) << "sitting not kept:" << e.what();
        }
    }
    // A new paper gets the defaults: full time, page 1, no notices shown and nothing flagged.
    const Sitting sitting = kept.value_or(Sitting{});
    itemCount->setText(QStringLiteral("/") + QString::number(items_));
    // The maximum is at least 1, since a QProgressBar whose range is 0 to 0 shows a busy indicator
    // instead of progress.
    progress->setMaximum(std::max(items_, 1));
    const int answered = AnsweredCount(db);
    answeredCount->setText(QString::number(answered));
    progress->setValue(answered);
    notices_ = sitting.notices;
    flags_ = sitting.flags;
    for (int lsid : std::as_const(flags_))
        if (QPushButton* b = navigatorButton(lsid))
            SetNavigatorFlag(b, true);
    handedIn = false;
    setSecondsLeft(sitting.secondsLeft);
    // A kept page beyond the paper is pulled back: page 57 of a 40-item paper opens on 40. If the
    // page cannot be built, currentPage is left as it was.
    const int first = std::clamp(sitting.currentPage, 1, std::max(items_, 1));
    if (showPage(first))
        currentPage = first;
    showPageStatus();
}

void ExamWindow::buildNavigator() {
    const NavigatorLayout layout = ExamNavigatorLayout(app_.bank.db());
    // Starts at 60 so the area also covers the legend rows at y 20 and 44. The area is made 20
    // taller than the lowest heading or button.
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
        // navigatorButton finds the button again by this name.
        button->setObjectName(QStringLiteral("Dy_panel%1").arg(b.lsid));
        button->setGeometry(b.geometry);
        button->setToolTip(QStringLiteral("%1（← / → 上一题 / 下一题）").arg(b.caption));
        connect(button, &QPushButton::clicked, this, [this, lsid = b.lsid] { jumpTo(lsid); });
        button->show();
        bottom = std::max(bottom, b.geometry.bottom());
    }
    navigatorArea_->resize(kNavigatorWidth - 18, bottom + 20);
}

// Returns null for an lsid that has no button, such as part 1 items beyond its 20 buttons.
QPushButton* ExamWindow::navigatorButton(int lsid) const {
    return navigatorArea_->findChild<QPushButton*>(QStringLiteral("Dy_panel%1").arg(lsid));
}

void ExamWindow::colour(int lsid, NavigatorColour c) {
    if (QPushButton* b = navigatorButton(lsid))
        SetNavigatorColour(b, c);
}

// The answer is explained below the page only after the hand-in and only under a filter other than
// All. Any exception counts as a page not shown.
bool ExamWindow::showPage(int n) {
    // A page that cannot be built leaves the previous one in place, and the move undone.
    try {
        return ExamPageBody(app_.bank.db(), n, handedIn, pageView,
                            handedIn && reviewFilter_ != ReviewFilter::All)
            .has_value();
    } catch (const std::exception&) {
        return false;
    }
}

// After the hand-in, the move buttons follow the filter's items and only the current item is
// framed, keeping the results' colours. Before it, every call recolours the navigator from the
// recorded marks and then marks the current page red.
void ExamWindow::showPageStatus() {
    if (handedIn) {
        // The moves walk the items under review; the results stay on the navigator, the page
        // shown framed.
        setUsable(nextButton, StepThrough(reviewItems_, currentPage, 1) != 0);
        setUsable(previousButton, StepThrough(reviewItems_, currentPage, -1) != 0);
        for (int lsid = 1; lsid <= items_; ++lsid)
            if (QPushButton* b = navigatorButton(lsid))
                SetNavigatorCurrent(b, lsid == currentPage);
        return;
    }
    setUsable(nextButton, currentPage < items_);
    setUsable(previousButton, currentPage > 1);
    for (const auto& [lsid, mark] : ItemMarks(app_.bank.db()))
        colour(lsid, mark == 1 || mark == 2 ? NavigatorColour::Green : NavigatorColour::Face);
    colour(currentPage, NavigatorColour::Red);
}

// DecideMove may set notice flags even when it refuses the move. Changed flags are saved so that a
// paper taken up again does not repeat those notices.
void ExamWindow::moveTo(int target) {
    // The part rules guard the answering; a scored paper is only read.
    if (!scored_) {
        const NoticeFlags before = notices_;
        const MoveDecision decision =
            DecideMove(CountParts(app_.bank.db()), currentPage, target, notices_);
        if (notices_ != before)
            saveSitting();
        for (const QString& notice : decision.notices)
            app_.messages.info(notice);
        if (decision.refused) {
            app_.messages.info(RefusedMoveMessage());
            return;
        }
    }
    // If the page cannot be built, the move is dropped and currentPage stays where it was.
    if (!showPage(target))
        return;
    currentPage = target;
    showPageStatus();
}

void ExamWindow::showPrevious() {
    step(-1);
}

void ExamWindow::showNext() {
    step(1);
}

// Before the hand-in the target is one page away. Stepping back from page 1 gives 0, which is
// ignored. Stepping past the last page gives a page that cannot be built, so the move is undone.
// The keys reach here even when the buttons are greyed.
void ExamWindow::step(int by) {
    // A handed-in paper is walked by the items under review.
    const int target = handedIn ? StepThrough(reviewItems_, currentPage, by) : currentPage + by;
    if (target)
        moveTo(target);
}

// The commands shared by the windows are tried first. A false return leaves the key unhandled.
bool ExamWindow::carryOut(const KeyCommand& command) {
    if (CarryOutCommonKey(command, KeyWindow::Exam, app_.zoom, app_.messages))
        return true;
    switch (command.action) {
        case KeyAction::Previous:
            showPrevious();
            return true;
        case KeyAction::Next:
            showNext();
            return true;
        case KeyAction::Flag:
            toggleFlag();
            return true;
        case KeyAction::HandIn:
            requestHandIn();
            return true;
        // The command is still reported as handled while the paper only reads, so the key goes no
        // further.
        case KeyAction::Choose:
            // A handed-in paper is only read.
            if (paperOpen_ && !scored_)
                pageView->runScript(QuestionScriptFor(command));
            return true;
        default:
            return false;
    }
}

// Toggles the flag on the current page. The change is kept in the sitting at once, so a paper
// taken up again shows the same flags.
void ExamWindow::toggleFlag() {
    if (!paperOpen_ || scored_)
        return;
    const bool flagged = !flags_.contains(currentPage);
    if (flagged)
        flags_.insert(currentPage);
    else
        flags_.remove(currentPage);
    if (QPushButton* b = navigatorButton(currentPage))
        SetNavigatorFlag(b, flagged);
    saveSitting();
}

// The time saved is the time last shown. handedIn is saved from scored_, so a paper whose score
// report is still open is already kept as handed in.
void ExamWindow::saveSitting() {
    if (!paperOpen_)
        return;
    Sitting s;
    s.secondsLeft = secondsShown_;
    s.currentPage = currentPage;
    s.notices = notices_;
    s.handedIn = scored_;
    s.flags = flags_;
    try {
        SaveSitting(app_.bank.db(), s);
    } catch (const std::exception& e) {
        qCWarning(lcExam) << "sitting not kept:" << e.what();
    }
}

void ExamWindow::jumpTo(int lsid) {
    moveTo(lsid);
}

// The page holds its judgment in result_<id> and the answer in useranswer_<id>. A link missing
// either value is ignored.
void ExamWindow::recordAnswer(const QString& url, const LinkValues& held) {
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
    kv::Database& db = app_.bank.db();
    const int mark = RecordAnswer(db, lsid, held[judgment], held[answer].toUpper());
    qCDebug(lcExam) << "item" << lsid << "answered" << held[answer] << "mark" << mark;
    // A mark of 0 neither recolours the item nor logs the answer.
    if (mark == 1 || mark == 2) {
        colour(lsid, NavigatorColour::Green);
        LogExamAnswer(db, lsid, mark == 1);
    }
    const int answered = AnsweredCount(db);
    answeredCount->setText(QString::number(answered));
    progress->setValue(answered);
}

// A running calculator is sent "raise" on its standard input instead of being started again.
void ExamWindow::openCalculator() {
    // One calculator a room: a second click brings the running one to the front. A missing
    // program is not reported.
    if (calculator_.state() != QProcess::NotRunning) {
        calculator_.write("raise\n");
        return;
    }
    calculator_.start(AppPath() + QStringLiteral("calc"), {});
}

// The time left comes from the elapsed timer, not from counting ticks, so a late tick does not
// drift. After 61.5 s from 7200, the clock shows 7200 - 61 = 7139.
void ExamWindow::setSecondsLeft(int seconds) {
    secondsAtStart_ = seconds;
    clockStarted_.restart();
    showClock(seconds);
}

void ExamWindow::showClock(int seconds) {
    secondsShown_ = seconds;
    const ClockFace face = ClockFaceOf(seconds);
    minutesLeft->setText(face.text);
    if (face.stage != clockStage_)
        minutesLeft->setStyleSheet(clockStyle(face.stage));
    clockStage_ = face.stage;
}

void ExamWindow::onCountdownTick() {
    const int before = secondsShown_;
    const int left = std::max(0, secondsAtStart_ - int(clockStarted_.elapsed() / 1000));
    showClock(left);
    const QList<int> warnings = WarningsPassed(before, left);
    // Only the last warning passed is shown. If a tick falls from 1801 to 299, the 30, 10 and 5
    // marks are all passed and only the 5-minute warning shows.
    if (!warnings.isEmpty())
        showTimeNotice(TimeWarningText(warnings.last()));
    if (left > 0) {
        // The sitting is saved each time the shown minute changes: 7141 rounds up to minute 120
        // and 7140 to minute 119, so that tick saves.
        if ((before + 59) / 60 != (left + 59) / 60)
            saveSitting();  // a paper left at any moment keeps its minutes
        return;
    }
    // At zero the paper is handed in without asking the candidate.
    countdown.stop();
    handIn();
}

void ExamWindow::showTimeNotice(const QString& text) {
    timeNotice->setText(text);
    timeNotice->adjustSize();
    // The notice is centred across the page view, 24 px above its bottom edge.
    const QRect page(pageView->mapTo(this, QPoint(0, 0)), pageView->size());
    timeNotice->move(page.center().x() - timeNotice->width() / 2,
                     page.bottom() - timeNotice->height() - 24);
    timeNotice->raise();
    timeNotice->show();
    noticeTimer_.start();
}

// Once handed in, handIn only repeats that the paper is handed in already. While the score report
// is open it returns without a word.
void ExamWindow::requestHandIn() {
    if (handedIn || scored_) {
        handIn();  // says that the paper is handed in already
        return;
    }
    kv::Database& db = app_.bank.db();
    PaperTally tally;
    try {
        pageView->runPendingActions();  // the answer just given counts
        tally = TallyPaper(ItemMarks(db), flags_, CountParts(db), currentPage);
    } catch (const std::exception& e) {
        app_.messages.info(QString::fromUtf8(e.what()));
        return;
    }
    const QPointer<ExamWindow> self(this);
    // With an unanswered item the candidate chooses: 1 hands in and 3 goes to that item. Without
    // one, a plain confirmation is asked, where 1 hands in.
    const int answer = tally.firstUnanswered
                           ? app_.messages.choose(HandInCheckText(tally), GoToUnansweredText())
                           : app_.messages.confirm(HandInCheckText(tally));
    // The countdown may have handed in, or the room been left, while the question showed.
    if (!self || scored_ || leaving_)
        return;
    if (answer == 1)
        handIn();
    else if (answer == 3)
        moveTo(tally.firstUnanswered);
}

// scored_ is set before scoring, so a countdown tick or key during the score report cannot hand in
// again. handedIn follows only after the report closes. The time passed is the time used: 7200 -
// 5400 = 1800 s.
void ExamWindow::handIn() {
    if (handedIn) {
        app_.messages.info(QStringLiteral("已交卷，不允许重复交卷！"));
        return;
    }
    if (scored_)
        return;  // the score report of this hand-in is open
    // Answers given before the hand-in count; none recorded after the scoring.
    pageView->runPendingActions();
    scored_ = true;
    try {
        HandInPaper(app_.bank.db(), kExamSeconds - secondsShown_);
    } catch (const std::exception& e) {
        // Nothing was recorded; the candidate may try again.
        scored_ = false;
        qCWarning(lcExam) << "hand-in failed:" << e.what();
        app_.messages.info(QString::fromUtf8(e.what()));
        return;
    }
    // The time no longer counts, nor do flags: the candidate only reads from now on.
    countdown.stop();
    setUsable(flagButton, false);
    // Saved as handed in, so the room does not offer this paper as unfinished again.
    saveSitting();
    const QPointer<ExamWindow> self(this);
    // exec runs a nested loop, and the window may be destroyed before it returns.
    ScoreReport report(app_, this);
    report.exec();
    if (!self)
        return;
    handedIn = true;
    startReview();
}

// Each filter button shows its count, for example "错题 4". A filter with no items is disabled.
void ExamWindow::startReview() {
    const ItemMarkList marks = ItemMarks(app_.bank.db());
    for (int i = 0; i < reviewButtons.size(); ++i) {
        const qsizetype n = ReviewItems(kReviewFilters[i], marks, flags_).size();
        reviewButtons[i]->setText(
            QStringLiteral("%1 %2").arg(ReviewFilterTitle(kReviewFilters[i])).arg(n));
        reviewButtons[i]->setEnabled(n > 0);
    }
    reviewBar->show();
    // The page shown stays; from here on the moves walk the filter's items.
    reviewFilter_ = ReviewFilter::All;
    reviewButtons[0]->setChecked(true);
    // The keyboard starts on the filters: the arrow keys choose among them, Tab leads on.
    reviewButtons[0]->setFocus();
    reviewItems_ = ReviewItems(ReviewFilter::All, marks, flags_);
    showPageStatus();
}

// A filter with no items is ignored, and the previous filter stays in force. The checked button is
// found by the filter's place in kReviewFilters, which is also the order reviewButtons was filled
// in.
void ExamWindow::setReviewFilter(ReviewFilter filter) {
    if (!handedIn)
        return;
    QList<int> items;
    try {
        items = ReviewItems(filter, ItemMarks(app_.bank.db()), flags_);
    } catch (const std::exception& e) {
        app_.messages.info(QString::fromUtf8(e.what()));
        return;
    }
    if (items.isEmpty())
        return;
    reviewFilter_ = filter;
    reviewItems_ = items;
    reviewButtons[qsizetype(
                      std::find(std::begin(kReviewFilters), std::end(kReviewFilters), filter) -
                      std::begin(kReviewFilters))]
        ->setChecked(true);
    // Items outside the filter are disabled and faded to 0.25; binary_search relies on ReviewItems
    // being in lsid order.
    for (int lsid = 1; lsid <= items_; ++lsid)
        if (QPushButton* b = navigatorButton(lsid))
            setUsable(b, std::binary_search(items.begin(), items.end(), lsid), 0.25);
    // The page shown again as the filter shows it, or the filter's first item.
    const int target =
        std::binary_search(items.begin(), items.end(), currentPage) ? currentPage : items.first();
    // scored_ is already set, so no part rule applies to this move.
    moveTo(target);
}

// The arrow keys on a filter button move to the nearest enabled filter that way. The key is
// consumed even when there is none.
bool ExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const qsizetype at = reviewButtons.indexOf(qobject_cast<QPushButton*>(watched));
        if (at < 0 || (key != Qt::Key_Left && key != Qt::Key_Right))
            return QWidget::eventFilter(watched, event);
        // The next filter with items that way.
        const int step = key == Qt::Key_Right ? 1 : -1;
        for (qsizetype i = at + step; i >= 0 && i < reviewButtons.size(); i += step) {
            if (!reviewButtons[i]->isEnabled())
                continue;
            reviewButtons[i]->setFocus(Qt::TabFocusReason);
            setReviewFilter(kReviewFilters[i]);
            break;
        }
        return true;
    }
    // On the window's own close, an open paper that is not yet scored asks first. Returning false
    // lets the close go ahead after the sitting is saved.
    if (watched != this || event->type() != QEvent::Close)
        return QWidget::eventFilter(watched, event);
    if (paperOpen_ && !scored_ && !leaving_) {
        const QPointer<ExamWindow> self(this);
        const bool leave = app_.messages.confirm(leaveQuestion()) == 1;
        // The window may have been deleted while the question was open; the event is then
        // consumed.
        if (!self)
            return true;
        if (!leave) {
            event->ignore();
            return true;
        }
        // Set once leaving is confirmed, so a close carried out later does not ask again, and a
        // pending hand-in question returns without acting.
        leaving_ = true;
    }
    saveSitting();
    return false;
}

// Right items turn green and wrong ones red; unanswered items keep the face colour they had.
void ExamWindow::paintResults() {
    for (const auto& [lsid, mark] : ItemMarks(app_.bank.db())) {
        if (mark == 1)
            colour(lsid, NavigatorColour::Green);
        else if (mark == 2)
            colour(lsid, NavigatorColour::Red);
    }
    rightLegend->setText(QStringLiteral("正确"));
    wrongLegend->setText(QStringLiteral("错误"));
    rightLegend->adjustSize();
    wrongLegend->adjustSize();
}

ScoreReport::ScoreReport(AppContext& app, ExamWindow* exam)
    : QDialog(exam), app_(app), exam_(exam) {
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
    imgClose->setCaption(QStringLiteral("关闭"));
    imgClose->setFixedSize(27, 22);
    connect(imgClose, &PictureButton::clicked, this, &ScoreReport::backToPaper);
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
    scoreTable = new QTableWidget(0, int(titles.size()), this);
    scoreTable->setHorizontalHeaderLabels(titles);
    // The part id fills the hidden first column.
    scoreTable->setColumnHidden(0, true);
    // The part's title 60 wide (in full as its hint); the counts share the rest.
    scoreTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    scoreTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    scoreTable->setColumnWidth(1, 60);
    scoreTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scoreTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scoreTable->setSelectionMode(QAbstractItemView::NoSelection);
    scoreTable->verticalHeader()->setVisible(false);
    layout->addWidget(scoreTable, 1);

    auto* bottom = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(8, 6, 8, 6);
    auto* backButton = new QPushButton(QStringLiteral("查看试卷答题情况"), bottom);
    connect(backButton, &QPushButton::clicked, this, &ScoreReport::backToPaper);
    bottomRow->addStretch(1);
    bottomRow->addWidget(backButton);
    layout->addWidget(bottom);
}

// The table is refilled from the recorded scores each time the report shows, and the report is
// centred over the exam window.
void ScoreReport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QVector<PartScore> scores = PartScores(app_.bank.db());
    scoreTable->setRowCount(int(scores.size()));
    for (int r = 0; r < scores.size(); ++r) {
        const PartScore& s = scores[r];
        const QString cells[] = {QString::number(s.partId),
                                 s.title,
                                 QString::number(s.items),
                                 QString::number(s.right),
                                 QString::number(s.available),
                                 QString::number(s.scored),
                                 QString::number(s.accuracy) + QLatin1Char('%')};
        // Seven cells per row, one for each title. The tooltip gives each cell in full where the
        // column cuts it short.
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            scoreTable->setItem(r, c, item);
        }
    }
    if (const QWidget* over = parentWidget())
        move(over->geometry().center() - rect().center());
}

void ScoreReport::backToPaper() {
    accept();
}

void ScoreReport::done(int result) {
    // However the report is closed (its button, its close picture, Esc), the results go onto
    // the navigator: there is no other way to them.
    exam_->paintResults();
    QDialog::done(result);
}

/*
 * Builds the frameless main window (a title bar, a toolbar of picture buttons, a work area
 * stacking four panels, and a status bar) and routes toolbar, home-panel and label clicks to panel
 * switches, collection browsing, modal dialogs and update checks. Only one panel shows at a time:
 * showPanel hides the rest and raises the chosen one. currentFunction, collection_ and
 * pageSection_ connect the steps of collection browsing: an open method sets the function and
 * fills the tree, openCollectionSection loads the chosen section's page for that function, and the
 * page actions read pageSection_ when they run. The subject title, the countdown, the question
 * count and the delayed update check are set up once, on the first show.
 */
#include "main_window.h"

#include "app_context.h"
#include "app_path.h"
#include "bank_connection.h"
#include "data_tree.h"
#include "data_windows.h"
#include "exam_date.h"
#include "exam_window.h"
#include "feedback_window.h"
#include "key_router.h"
#include "logging.h"
#include "login_screens.h"
#include "messages.h"
#include "notes_window.h"
#include "page_document.h"
#include "picture_button.h"
#include "practice_panel.h"
#include "practice_window.h"
#include "program_config.h"
#include "question_count.h"
#include "question_markup.h"
#include "review_plan.h"
#include "search_window.h"
#include "set_date_window.h"
#include "statistics_window.h"
#include "syllabus_panel.h"
#include "update_check.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Fixed height of the title bar; the work area receives whatever height the two bars and the
// status bar leave.
constexpr int kTitleHeight = 34;
// Each toolbar button takes this full height. The first button is 110 wide and the other seven are
// 111, so the row spans 110 + 7 × 111 = 887 pixels.
constexpr int kToolbarHeight = 113;

// The toolbar buttons, left to right, with the label each picture carries.
constexpr struct {
    // Object name of the button and the key passed to PictureButton for its pictures;
    // makeToolbar's action table finds each button again by this same name.
    const char* name;
    const char* caption;
} kToolbar[] = {{"Img_HomePage", "首页"},         {"Img_KaoSTK", "考试题库"},
                {"Img_KaoSTG", "考试大纲"},       {"Img_MySC", "我的收藏"},
                {"ImgPeopleMachine", "人机对话"}, {"Img_ProblemSearch", "试题查询"},
                {"Img_ErrorProblem", "错题题库"}, {"Img_SoftUpdate", "软件升级"}};

// A picture of the home panel at its place; clickable ones show the hand cursor.
PictureButton* homeSpot(QWidget* panel, const char* name, int x, int y) {
    // The picture file is the name plus ".png", and the object name is the bare name, so the
    // findChild lookups in makeHomePanel can reach the spot later.
    auto* spot = new PictureButton(panel, QString::fromLatin1(name) + QStringLiteral(".png"));
    spot->setObjectName(QString::fromLatin1(name));
    spot->move(x, y);
    spot->setScaledContents(false);
    // The spot takes the picture's natural size; callers that need a thin line resize it
    // afterwards.
    spot->adjustSize();
    return spot;
}

}  // namespace

// The three outward hooks default to the real network check, updater and desktop opener. The
// updater lambda reads app_ only when it is called, so it picks up the releaseFileUrl that
// firstShow sets later. The configuration is read once, here.
MainWindow::MainWindow(AppContext& app)
    : netCheck(HasNetworkConnection),
      startUpdater([this] { StartUpdater(AppPath(), app_.releaseFileUrl, app_.messages); }),
      openLink([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      app_(app),
      config_(LoadProgramConfig(AppPath())),
      examRoom_(app),
      backup_(std::make_unique<BackupWindow>(app)),
      restore_(std::make_unique<RestoreWindow>(app)),
      search_(std::make_unique<SearchWindow>(app)),
      setDate_(std::make_unique<SetDateWindow>(app)) {
    setObjectName(QStringLiteral("Frm_Main"));
    // Without system decorations, the window provides its own minimise, maximise and close buttons
    // and its own dragging.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Korvani"));
    resize(1033, 706);
    // Home-panel pictures sit at fixed coordinates (out to x 752 and beyond), so the window may
    // not shrink below its design size.
    setMinimumSize(1033, 706);
    CentreOnScreen(this, ScreenArea::Available);

    // With zero margins and spacing, the title bar, toolbar, work area and status bar stack edge
    // to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTitleBar());
    layout->addWidget(makeToolbar());

    // work_ must exist before makeHomePanel and the panels below, because they are parented to it.
    work_ = new QWidget(this);
    auto* stack = new QStackedLayout(work_);
    // StackAll gives every panel the full work area and leaves visibility to showPanel, which
    // hides all the panels and then shows and raises one.
    stack->setStackingMode(QStackedLayout::StackAll);
    homePanel = makeHomePanel();
    syllabusPanel = new SyllabusPanel(app_, work_);
    practicePanel = new PracticePanel(app_, work_);
    // A section opened in the practice panel becomes a separate practice window, not a panel
    // change.
    connect(practicePanel, &PracticePanel::sectionOpened, this, &MainWindow::openPractice);
    collectionView = new WebBrowserView;
    // The syllabus page follows the size too; its keys reach the window as the page leaves them.
    AddReadingKeys(this, collectionView, app_);
    collectionPanel = new QWidget(work_);
    collectionPanel->setObjectName(QStringLiteral("rzpnlCommon"));
    collectionTree = new DataTree(DataTree::Icons::ByDepth);
    collectionTree->setObjectName(QStringLiteral("dxDBTreeView3"));
    LayOutTreeBeside(collectionPanel, collectionTree, collectionView);
    // The chosen tree item goes to openCollectionSection, which looks its key up in collection_ as
    // last filled by loadCollectionTree.
    connect(collectionTree, &DataTree::chosen, this, &MainWindow::openCollectionSection);
    // The section is handed over as a lambda, so the actions read pageSection_ each time they run
    // and follow whatever section openCollectionSection loaded last.
    collectionActions_ = std::make_unique<PageActions>(
        app_, LinkHost::Collection, collectionView, [this] { return pageSection_; },
        pageHooks(app_));
    collectionActions_->attach();
    // Every working panel enters the stack; which one shows is decided only by showPanel.
    for (QWidget* panel : panels())
        stack->addWidget(panel);
    // Stretch factor 1 gives the work area all the height the fixed bars leave.
    layout->addWidget(work_, 1);
    layout->addWidget(makeStatusBar());
    // Dragging the own title bar or the bottom bar moves the window.
    auto* dragger = new WindowDragger(this);
    dragger->watch(titleBar_);
    dragger->watch(bottomBar_);

    // A single shot one second long; firstShow starts it, so the check runs once the window has
    // appeared.
    updateCheckDelay.setSingleShot(true);
    updateCheckDelay.setInterval(1000);
    connect(&updateCheckDelay, &QTimer::timeout, this, &MainWindow::runUpdateCheck);

    // A date saved in the set-date window reaches the home label directly as countdown text.
    connect(setDate_.get(), &SetDateWindow::countdownChanged, this, &MainWindow::setCountdown);

    // The window opens on the home panel with the other three hidden.
    showPanel(homePanel);
}

// Defined here, where BackupWindow and the other owned window types are complete, so their
// unique_ptr members can be destroyed.
MainWindow::~MainWindow() = default;

QWidget* MainWindow::makeTitleBar() {
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("rzpnlTop"));
    titleBar_->setFixedHeight(kTitleHeight);
    new BackgroundPicture(titleBar_, QStringLiteral("title_bg.jpg"));

    auto* logo = new QLabel(titleBar_);
    LoadPicture(logo, QStringLiteral("logo.png"));
    logo->setGeometry(15, 7, 183, 23);
    titleLabel = new QLabel(QStringLiteral("Korvani"), titleBar_);
    titleLabel->setObjectName(QStringLiteral("Label1"));
    titleLabel->setGeometry(203, 9, 500, 18);
    titleLabel->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 12px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));

    // The stretch pushes the title buttons to the right edge. They are found below by object name
    // through button().
    QWidget* buttons = MakeTitleButtons(titleBar_);
    auto* bar = new QHBoxLayout(titleBar_);
    bar->setContentsMargins(0, 4, 0, 8);
    bar->addStretch(1);
    bar->addWidget(buttons);

    // button() searches the whole window by object name, so these names must not repeat among its
    // PictureButtons; findChild returns just one match.
    connect(button(QStringLiteral("imgMin")), &PictureButton::clicked, this, &MinimiseApplication);
    connect(button(QStringLiteral("imgMax")), &PictureButton::clicked, this,
            &MainWindow::toggleMaximised);
    connect(button(QStringLiteral("imgClose")), &PictureButton::clicked, this,
            &MainWindow::confirmQuit);
    return titleBar_;
}

QWidget* MainWindow::makeToolbar() {
    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(kToolbarHeight);
    new BackgroundPicture(toolbar, QStringLiteral("toolbar_bg.jpg"));
    int x = 0;
    for (const auto& [name, caption] : kToolbar) {
        auto* b = new PictureButton(QString::fromLatin1(name), PictureSet::Toolbar, toolbar);
        b->setCaption(QString::fromUtf8(caption));
        // The x value accumulates: button i (counting from 0, i ≥ 1) starts at 110 + 111 × (i −
        // 1), so the third button starts at 221.
        const int width = x == 0 ? 110 : 111;
        b->setGeometry(x, 0, width, kToolbarHeight);
        x += width;
    }
    // The actions are matched to buttons by name, so each name here must match one in kToolbar;
    // otherwise button() finds nothing to connect.
    const std::pair<const char*, void (MainWindow::*)()> actions[] = {
        {"Img_HomePage", &MainWindow::openHome},
        {"Img_KaoSTK", &MainWindow::openPracticePanel},
        {"Img_KaoSTG", &MainWindow::openSyllabus},
        {"Img_MySC", &MainWindow::openFavourites},
        {"ImgPeopleMachine", &MainWindow::openExam},
        {"Img_ProblemSearch", &MainWindow::openSearch},
        {"Img_ErrorProblem", &MainWindow::openWrongAnswers},
        {"Img_SoftUpdate", &MainWindow::checkForUpdateNow}};
    for (const auto& [name, action] : actions)
        connect(button(QLatin1String(name)), &PictureButton::clicked, this, action);
    return toolbar;
}

QWidget* MainWindow::makeHomePanel() {
    auto* home = new QWidget(work_);
    home->setObjectName(QStringLiteral("rzpnlMain_Home"));
    new BackgroundPicture(home, QStringLiteral("home_bg.jpg"));

    // The column of link pictures sits at x 752, roughly 78 pixels apart from top to bottom.
    for (const auto& [name, y] : {std::pair{"on_line_problem", 49},
                                  {"Img_phone", 126},
                                  {"img_study_notes", 204},
                                  {"Image1", 282},
                                  {"Image12", 360}})
        homeSpot(home, name, 752, y);
    // The arrow cursor marks this picture as decoration, not a link.
    homeSpot(home, "imgImg_WenZi", 244, 62)->setCursor(Qt::ArrowCursor);
    daysToExam = new QLabel(QStringLiteral("0"), home);
    daysToExam->setObjectName(QStringLiteral("lbl_showDate"));
    daysToExam->move(398, 62);
    daysToExam->setStyleSheet(
        QStringLiteral("color: #E53935; font-weight: bold; font-size: 26px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));
    // daysUnit_ must be assigned before the setCountdown call below, because setCountdown moves
    // it.
    daysUnit_ = homeSpot(home, "Image13", 426, 62);
    daysUnit_->setCursor(Qt::ArrowCursor);
    setCountdown(QStringLiteral("0"));

    // This label has no member pointer; eventFilter recognises it by its object name, "Label2".
    auto* setDateLink = new QLabel(QStringLiteral("在这里设置[考试]天数"), home);
    setDateLink->setObjectName(QStringLiteral("Label2"));
    setDateLink->move(244, 118);
    setDateLink->setCursor(Qt::PointingHandCursor);
    setDateLink->setStyleSheet(
        QStringLiteral("color: #0F7FC4; font-size: 14px; text-decoration: underline;"));
    // Mouse presses on the label go to this window's eventFilter, which opens the set-date window.
    setDateLink->installEventFilter(this);

    // The label stays empty until refreshTodayReview fills it, which happens after the first show.
    todayReview = new QLabel(home);
    todayReview->setObjectName(QStringLiteral("todayReview"));
    todayReview->move(244, 272);
    todayReview->setCursor(Qt::PointingHandCursor);
    todayReview->setStyleSheet(
        QStringLiteral("color: #0F7FC4; font-size: 15px; font-weight: bold; "
                       "text-decoration: underline;"));
    todayReview->installEventFilter(this);
    statisticsLink = new QLabel(QStringLiteral("学习统计"), home);
    statisticsLink->setObjectName(QStringLiteral("statisticsLink"));
    statisticsLink->move(400, 272);
    statisticsLink->setCursor(Qt::PointingHandCursor);
    statisticsLink->setStyleSheet(todayReview->styleSheet());
    statisticsLink->installEventFilter(this);

    // Resizing to 485 × 1 turns these pictures into separator lines; clicking them also opens
    // backup, as connected below.
    homeSpot(home, "Image10", 245, 102)->resize(485, 1);
    homeSpot(home, "Image17", 245, 148)->resize(485, 1);
    homeSpot(home, "Image7", 231, 185)->setCursor(Qt::ArrowCursor);
    homeSpot(home, "Image14", 598, 185);
    homeSpot(home, "Image8", 231, 230)->setCursor(Qt::ArrowCursor);
    homeSpot(home, "Image15", 598, 225);
    // Same action as the toolbar's question-bank button.
    connect(homeSpot(home, "Img_Mnks", 319, 329), &PictureButton::clicked, this,
            &MainWindow::openPracticePanel);

    // The home panel's picture links, in words.
    for (const auto& [name, caption] : {std::pair{"on_line_problem", "在线题库"},
                                        {"Img_phone", "手机版"},
                                        {"img_study_notes", "学习笔记"},
                                        {"Image1", "数据备份"},
                                        {"Image12", "数据还原"},
                                        {"Image14", "在线商城：查看详情"},
                                        {"Image15", "在线客服：立即咨询"},
                                        {"Img_Mnks", "开始学习"}})
        home->findChild<PictureButton*>(QString::fromLatin1(name))
            ->setCaption(QString::fromUtf8(caption));

    // Backup from its picture and from the two separator lines, restore from its own.
    for (const char* name : {"Image1", "Image10", "Image17"})
        connect(home->findChild<PictureButton*>(QString::fromLatin1(name)), &PictureButton::clicked,
                this, [this] { backup_->exec(); });
    // Restore is a modal dialog owned by the window and reused on each click.
    connect(home->findChild<PictureButton*>(QStringLiteral("Image12")), &PictureButton::clicked,
            this, [this] { restore_->exec(); });
    // Study notes opens the notes collection in the collection panel.
    connect(home->findChild<PictureButton*>(QStringLiteral("img_study_notes")),
            &PictureButton::clicked, this, &MainWindow::openNoteCollection);

    // The vendor's pages, as this installation names them; one it does not name is no link.
    for (const auto& [name, url] : {std::pair{"on_line_problem", config_.onlineBankUrl},
                                    {"Img_phone", config_.mobileUrl},
                                    {"Image14", config_.shopUrl},
                                    {"Image15", config_.serviceChatUrl}}) {
        // Every name in this list is created above, so the lookup finds a button.
        auto* link = home->findChild<PictureButton*>(QString::fromLatin1(name));
        // When the configuration leaves a URL empty, the picture gets the arrow cursor and a
        // tooltip and nothing is connected, so clicking it does nothing.
        if (url.isEmpty()) {
            link->setCursor(Qt::ArrowCursor);
            link->setToolTip(link->accessibleName() + QStringLiteral("（本机未设置此链接）"));
            continue;
        }
        link->setToolTip(link->accessibleName() + QStringLiteral("：") + url);
        // The URL is parsed once here and captured, and opening goes through the replaceable
        // openLink hook.
        connect(link, &PictureButton::clicked, this,
                [this, target = QUrl(url)] { openLink(target); });
    }
    return home;
}

// statusPanels[0] later carries the question count, which openPractice passes on to each practice
// window.
QWidget* MainWindow::makeStatusBar() {
    bottomBar_ = new QWidget(this);
    statusPanels = MakeStatusPanels(bottomBar_);
    return bottomBar_;
}

// Searches every descendant by object name and returns null when no PictureButton has that name.
PictureButton* MainWindow::button(const QString& name) const {
    return findChild<PictureButton*>(name);
}

void MainWindow::setCountdown(const QString& text) {
    daysToExam->setText(text);
    daysToExam->adjustSize();
    // "天" follows the number, however many digits it has.
    daysUnit_->move(std::max(426, daysToExam->geometry().right() + 4), 62);
}

// The order here is the order in which the panels enter the stack.
QList<QWidget*> MainWindow::panels() const {
    return {homePanel, syllabusPanel, practicePanel, collectionPanel};
}

void MainWindow::hideAllPanels() {
    for (QWidget* panel : panels())
        panel->setVisible(false);
}

void MainWindow::showPanel(QWidget* panel) {
    hideAllPanels();
    panel->setVisible(true);
    // raise is needed because StackAll keeps every panel in the same area.
    panel->raise();
}

void MainWindow::clearCollectionView() {
    // A view that never showed a page has nothing to clear; loading a blank one would start its
    // renderer for nothing.
    if (!collectionView->url().isEmpty())
        LoadPage(collectionView, QString());
}

// showEvent runs again after each hide or restore; shown_ limits firstShow to the first one.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

// Only the first row of the subject table is used. With no row, the title keeps its default text
// and an empty value goes to ReleaseFileUrl.
void MainWindow::firstShow() {
    kv::Database& db = app_.bank.db();
    kv::Query subject = db.prepare(QStringLiteral("select * from kemu "));
    const bool hasSubject = subject.next();
    const QString mz = hasSubject ? subject.text(QStringLiteral("mz")) : QString();
    // Set before the update timer starts further down, so runUpdateCheck and startUpdater see the
    // address.
    app_.releaseFileUrl = ReleaseFileUrl(config_.updateBaseUrl, mz);
    if (hasSubject)
        titleLabel->setText(subject.text(QStringLiteral("ID")));

    setCountdown(CountdownText(LoadExamDate(db), QDateTime::currentDateTime()));
    // The plan first folds in answers logged outside the program: after the window has painted.
    QTimer::singleShot(0, this, &MainWindow::refreshTodayReview);
    // Counting happens only if countQuestions has not already been called, so the dereference
    // below always has a value.
    if (!questionCount_)
        countQuestions();
    statusPanels[0]->setText(QStringLiteral("正式版试题量：") + QString::number(*questionCount_));
    currentFunction = QStringLiteral("99");
    updateCheckDelay.start();
    // The feedback window reads this title when it builds its report.
    app_.subjectTitle = titleLabel->text();
}

void MainWindow::countQuestions() {
    questionCount_ = BankQuestionCount(app_.bank.db());
    qCInfo(lcApp) << "questions in the bank:" << *questionCount_;
}

// The home panel may not be maximised (toggleMaximised refuses), so returning home restores normal
// size first.
void MainWindow::openHome() {
    if (isMaximized())
        showNormal();
    currentFunction = QStringLiteral("99");
    refreshTodayReview();
    showPanel(homePanel);
}

// The label counts only the planned questions marked due. A database error is logged and the label
// shows 0.
void MainWindow::refreshTodayReview() {
    qsizetype due = 0;
    try {
        const QList<PlannedQuestion> plan = ReviewPlan(app_.bank.db(), QDate::currentDate());
        due = std::count_if(plan.cbegin(), plan.cend(),
                            [](const PlannedQuestion& q) { return q.due; });
    } catch (const kv::DbError& e) {
        qCWarning(lcApp) << "review plan not read:" << e.message();
    }
    todayReview->setText(QStringLiteral("今日复习：%1 题").arg(due));
    todayReview->adjustSize();
}

void MainWindow::openTodayReview() {
    kv::Database& db = app_.bank.db();
    try {
        const QList<PlannedQuestion> plan = ReviewPlan(db, QDate::currentDate());
        // When nothing is due, the message is either the general one for an empty plan or the date
        // of the plan's first entry; the collection is not touched.
        if (std::none_of(plan.cbegin(), plan.cend(),
                         [](const PlannedQuestion& q) { return q.due; })) {
            app_.messages.info(
                plan.isEmpty()
                    ? QStringLiteral("今天没有需要复习的题目。答错的题目会按记忆规律安排复习。")
                    : QStringLiteral("今天没有需要复习的题目。下次复习：%1。")
                          .arg(plan.first().nextReview.toString(QStringLiteral("yyyy-MM-dd"))));
            return;
        }
        // Writes the plan into the review collection, which loadCollectionTree then reads back as
        // a tree.
        FillReviewCollection(db, plan);
    } catch (const kv::DbError& e) {
        app_.messages.info(e.message());
        return;
    }
    clearCollectionView();
    loadCollectionTree(kReviewCollection);
    // openCollectionSection passes this number on, so pages load as the review collection.
    currentFunction = QString::number(kReviewCollection);
    showPanel(collectionPanel);
}

// The window is created and centred over the main window only on first use; later openings keep
// wherever it was moved.
void MainWindow::openStatistics() {
    if (!statistics_) {
        statistics_ = std::make_unique<StatisticsWindow>(app_);
        // A chapter chosen in the statistics window opens practice at that chapter and brings the
        // main window forward.
        connect(statistics_.get(), &StatisticsWindow::chapterChosen, this, [this](qint64 chapter) {
            openChapter(chapter);
            BringForward(this);
        });
        statistics_->move(geometry().center() - statistics_->rect().center());
    }
    BringForward(statistics_.get());
    // The numbers are gathered again at every opening, not only the first.
    statistics_->refresh();
}

void MainWindow::openPracticePanel() {
    openChapter(std::nullopt);
}

void MainWindow::openChapter(std::optional<qint64> chapter) {
    clearCollectionView();
    currentFunction = QStringLiteral("9");
    showPanel(practicePanel);
    practicePanel->enter(chapter);
}

// Static, and both lambdas capture the AppContext by reference, so it must outlive every page
// holding these hooks. Each hook runs its dialog modally on the stack, and the third hook is left
// empty.
PageHooks MainWindow::pageHooks(AppContext& app) {
    return {[&app](const QuestionContext& question) {
                NotesWindow notes(app, question);
                notes.exec();
            },
            [&app](const QuestionContext& question) {
                // The report names the subject and the section last opened.
                FeedbackWindow feedback(app, question, app.subjectTitle, app.lastSectionTitle);
                feedback.exec();
            },
            {}};
}

// lastPractice_ is a QPointer, so this returns null once that window has been destroyed.
PracticeWindow* MainWindow::practiceWindow() const {
    return lastPractice_;
}

// The section title is stored for the feedback window, then a new window is opened; earlier
// practice windows stay open.
void MainWindow::openPractice(const SectionRow& section) {
    app_.lastSectionTitle = section.title;
    // Several practice windows may be open; each works on its own section.
    lastPractice_ = new PracticeWindow(app_, section, statusPanels[0]->text(), pageHooks(app_));
    lastPractice_->show();
}

void MainWindow::openSyllabus() {
    clearCollectionView();
    showPanel(syllabusPanel);
    syllabusPanel->enter();
}

// collection_ is kept so that openCollectionSection can map a chosen tree key back to its level
// type.
void MainWindow::loadCollectionTree(int functionType) {
    collection_ = CollectionTreeRows(app_.bank.db(), functionType);
    QList<TreeRow> rows;
    for (const CollectionNode& node : std::as_const(collection_))
        rows.append(node.row);
    collectionTree->fill(rows);
    // A collection's tree is small: every section shows at once.
    collectionTree->expandAll();
    // An empty tree is disabled. The message shows only when EmptyCollectionMessage has text for
    // this kind.
    collectionTree->setEnabled(!rows.isEmpty());
    if (rows.isEmpty()) {
        if (const QString message = EmptyCollectionMessage(functionType); !message.isEmpty())
            app_.messages.info(message);
    }
}

void MainWindow::runUpdateCheck() {
    // Stopping covers a call made while the timer is still pending, so the check is not repeated.
    updateCheckDelay.stop();  // once a run
    if (app_.releaseFileUrl.isEmpty())
        return;  // no address, no check
    const QString url = app_.releaseFileUrl;
    const QString file = AppPath() + QStringLiteral("tmp.ini");
    // The server may be slow or away: the download runs beside the window, never in it.
    const auto failure = std::make_shared<QString>();
    // The lambda captures copies of the URL and file path, so it depends on nothing from the
    // window while it runs.
    QThread* worker = QThread::create([failure, url, file] { *failure = DownloadFile(url, file); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Because the receiver is this window, the handler runs in the GUI thread, and it is dropped
    // if the window is gone by then.
    connect(worker, &QThread::finished, this, [this, failure, url] {
        // Silent on every failure, which goes to the log.
        if (CheckAfterDownload(url, *failure, AppPath()) != UpdateState::Due)
            return;
        app_.messages.plain(QStringLiteral("软件需要更新"), QStringLiteral("信息"));
        startUpdater();
    });
    worker->start();
}

// Unlike the automatic check, every outcome is reported, and the network is tested first through
// the replaceable netCheck hook.
void MainWindow::checkForUpdateNow() {
    if (app_.releaseFileUrl.isEmpty()) {
        app_.messages.info(QStringLiteral("未设置软件升级地址，无法检查更新"));
        return;
    }
    if (!netCheck()) {
        app_.messages.info(QStringLiteral("请检查网络连接"));
        return;
    }
    // Every state is handled: Unknown and Current return with a message, and only Due goes on to
    // the updater.
    switch (CheckForUpdate(AppPath())) {
        case UpdateState::Unknown:
            app_.messages.info(QStringLiteral("暂时无法获取最新版本信息，请稍后再试"));
            return;
        case UpdateState::Current:
            app_.messages.info(QStringLiteral("已经是最新版本"));
            return;
        case UpdateState::Due:
            break;
    }
    app_.messages.info(QStringLiteral("软件需要更新"));
    startUpdater();
}

void MainWindow::openExam() {
    examRoom_.enter();
}

// currentFunction is set before the tree loads, and openCollectionSection later passes it to the
// page builder.
void MainWindow::openFavourites() {
    clearCollectionView();
    currentFunction = QStringLiteral("1");
    showPanel(collectionPanel);
    loadCollectionTree(1);
}

void MainWindow::openNoteCollection() {
    // collectionView keeps the page it shows until a section is chosen.
    currentFunction = QStringLiteral("2");
    showPanel(collectionPanel);
    loadCollectionTree(2);
}

// Function "3" makes openCollectionSection add the review notes to every page it loads.
void MainWindow::openWrongAnswers() {
    clearCollectionView();
    loadCollectionTree(3);
    currentFunction = QStringLiteral("3");
    showPanel(collectionPanel);
}

void MainWindow::openSearch() {
    clearCollectionView();
    currentFunction = QStringLiteral("4");
    showPanel(collectionPanel);
    clearCollectionView();
    // The search window writes its results under kind 4, which the tree below reads after the
    // modal window closes.
    search_->functionType = 4;
    search_->exec();
    // Whatever happened in the window: a cancelled search shows the previous results.
    loadCollectionTree(4);
}

void MainWindow::openCollectionSection(QTreeWidgetItem* node) {
    // A null item means there is no chosen section, and the "no collection" message is shown.
    if (!node) {
        app_.messages.plain(QStringLiteral("无收藏！"));
        return;
    }
    if (node->childCount() > 0)
        return;  // only sections have pages
    // The tree key identifies the row in collection_ whose level type gives the section kind.
    const qint64 treeId = DataTree::keyOf(node);
    const auto found =
        std::find_if(collection_.cbegin(), collection_.cend(),
                     [treeId](const CollectionNode& n) { return n.row.key == treeId; });
    bool isNumber = false;
    // A missing row or a non-numeric level type leaves isNumber false. For example, "2" gives kind
    // 2, while "" stops with the message.
    const int kind = found != collection_.cend() ? found->levelType.toInt(&isNumber) : 0;
    if (!isNumber) {
        app_.messages.plain(QStringLiteral("无收藏！"));
        return;
    }
    try {
        if (CollectionPageBody(app_.bank.db(), kind, treeId, currentFunction.toInt(),
                               collectionView)) {
            // pageSection_ changes only when a page actually loaded, so the page actions never
            // file under a section that did not show.
            pageSection_ = {kind, treeId};
            if (currentFunction == QLatin1String("3"))
                showReviewNotes();
        }
    } catch (const std::exception&) {
        app_.messages.plain(QStringLiteral("无收藏！"));
    }
}

void MainWindow::showReviewNotes() {
    // Beside each question of the page, after it has loaded: the page itself stays as built.
    QJsonObject notes;
    try {
        // Level ids are numbered within each section kind, so only plan entries of the shown
        // page's kind are used.
        for (const PlannedQuestion& q : ReviewPlan(app_.bank.db(), QDate::currentDate()))
            if (q.sectionKind == pageSection_.first)  // ids are the kind's own
                notes.insert(QString::number(q.levelId), ReviewNoteText(q));
    } catch (const kv::DbError& e) {
        qCWarning(lcApp) << "review plan not read:" << e.message();
        return;
    }
    // The notes object is embedded as a compact JSON literal. For an entry "12", a div with its
    // text goes right after element problem_12, and ids with no element are skipped. Setting
    // textContent keeps the note from being read as HTML.
    collectionView->runScript(
        QStringLiteral(
            "(function(notes){for(var id in notes){var e=document.getElementById('problem_'+id);"
            "if(!e)continue;var d=document.createElement('div');d.className='korvani-review';"
            "d.style.cssText='color:#0F7FC4;font-size:13px;margin:2px 0 6px';"
            "d.textContent=notes[id];e.parentNode.insertBefore(d,e.nextSibling);}})(%1)")
            .arg(QString::fromUtf8(QJsonDocument(notes).toJson(QJsonDocument::Compact))));
}

void MainWindow::toggleMaximised() {
    // Refused while the home panel shows, matching openHome's return to normal size.
    if (homePanel->isVisible()) {
        app_.messages.info(QStringLiteral("首页不允许最大化！"));
        return;
    }
    ToggleMaximised(this, button(QStringLiteral("imgMax")));
}

void MainWindow::confirmQuit() {
    // Only a return value of 1 quits; any other answer leaves the window as it was.
    if (app_.messages.confirm(QStringLiteral("确定退出系统？")) != 1)
        return;
    // Hiding first takes the window off screen before the application quits.
    hide();
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing by the system goes through the same question as the close button.
    event->ignore();
    confirmQuit();
}

// Only mouse presses are handled. The date label is matched by object name, the other two labels
// by pointer, and everything else goes to the default filter.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    if (watched->objectName() == QStringLiteral("Label2")) {
        // The new countdown text reaches the home label through countdownChanged, connected in the
        // constructor.
        setDate_->exec();
        refreshTodayReview();  // a new exam date moves the plan
        // Returning true consumes the press, so the label itself never receives it.
        return true;
    }
    if (watched == todayReview) {
        openTodayReview();
        return true;
    }
    if (watched == statisticsLink) {
        openStatistics();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

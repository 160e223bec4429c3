#include "main_window.h"

#include "app_path.h"
#include "data_tree.h"
#include "data_windows.h"
#include "dm_sqlite.h"
#include "exam_date.h"
#include "exam_window.h"
#include "feedback_window.h"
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
#include "search_window.h"
#include "set_date_window.h"
#include "syllabus_panel.h"
#include "update_check.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

QString sExePath;
QString sChkURL;
QString kemu;
QString first_Row1;
QPointer<TFrm_Main> Frm_Main;

namespace {

constexpr int kTitleHeight = 34;
constexpr int kToolbarHeight = 113;

// The toolbar buttons, left to right; each picture carries its label.
constexpr const char* kToolbar[] = {"Img_HomePage",     "Img_KaoSTK",       "Img_KaoSTG",
                                    "Img_MySC",         "ImgPeopleMachine", "Img_ProblemSearch",
                                    "Img_ErrorProblem", "Img_SoftUpdate"};

// A picture of the home panel at its place; clickable ones show the hand cursor.
PictureButton* homeSpot(QWidget* panel, const char* name, int x, int y) {
    auto* spot = new PictureButton(panel, QString::fromLatin1(name) + QStringLiteral(".png"));
    spot->setObjectName(QString::fromLatin1(name));
    spot->move(x, y);
    spot->setScaledContents(false);
    spot->adjustSize();
    return spot;
}

}  // namespace

TFrm_Main::TFrm_Main()
    : netCheck(NetCheckMacAttachNet),
      startUpdater([] { StartUpdater(AppPath(), sChkURL); }),
      openLink([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      config_(LoadProgramConfig(AppPath())) {
    sExePath = AppPath();

    setObjectName(QStringLiteral("Frm_Main"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Korvani"));
    resize(1033, 706);
    setMinimumSize(1033, 706);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTitleBar());
    layout->addWidget(makeToolbar());

    work_ = new QWidget(this);
    auto* stack = new QStackedLayout(work_);
    stack->setStackingMode(QStackedLayout::StackAll);
    rzpnlMain_Home = makeHomePanel();
    rzpnlKaoSDG = new SyllabusPanel(work_);
    rzpnlKaoSProblem = new PracticePanel(work_);
    connect(rzpnlKaoSProblem, &PracticePanel::sectionOpened, this, &TFrm_Main::openPractice);
    wb2 = new WebBrowserView;
    rzpnlCommon = new QWidget(work_);
    rzpnlCommon->setObjectName(QStringLiteral("rzpnlCommon"));
    dxDBTreeView3 = new DataTree(DataTree::Icons::ByDepth);
    dxDBTreeView3->setObjectName(QStringLiteral("dxDBTreeView3"));
    LayOutTreeBeside(rzpnlCommon, dxDBTreeView3, wb2);
    connect(dxDBTreeView3, &DataTree::chosen, this, &TFrm_Main::dxDBTreeView3Click);
    wb2Actions_ = std::make_unique<PageActions>(
        LinkHost::Collection, wb2, [this] { return pageSection_; }, pageHooks());
    wb2Actions_->attach();
    for (QWidget* panel : panels())
        stack->addWidget(panel);
    layout->addWidget(work_, 1);
    layout->addWidget(makeStatusBar());
    // Dragging the own title bar or the bottom bar moves the window.
    auto* dragger = new WindowDragger(this);
    dragger->watch(rzpnlTop);
    dragger->watch(Pnl_Bottom);

    Timer2.setSingleShot(true);
    Timer2.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &TFrm_Main::Timer2Timer);

    showPanel(rzpnlMain_Home);
}

QWidget* TFrm_Main::makeTitleBar() {
    rzpnlTop = new QWidget(this);
    rzpnlTop->setObjectName(QStringLiteral("rzpnlTop"));
    rzpnlTop->setFixedHeight(kTitleHeight);
    new BackgroundPicture(rzpnlTop, QStringLiteral("title_bg.jpg"));

    auto* logo = new QLabel(rzpnlTop);
    LoadPicture(logo, QStringLiteral("logo.png"));
    logo->setGeometry(15, 7, 183, 23);
    Label1 = new QLabel(QStringLiteral("Korvani"), rzpnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(203, 9, 500, 18);
    Label1->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 12px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));

    QWidget* buttons = MakeTitleButtons(rzpnlTop);
    auto* bar = new QHBoxLayout(rzpnlTop);
    bar->setContentsMargins(0, 4, 0, 8);
    bar->addStretch(1);
    bar->addWidget(buttons);

    connect(button(QStringLiteral("imgMin")), &PictureButton::clicked, this, &MinimiseApplication);
    connect(button(QStringLiteral("imgMax")), &PictureButton::clicked, this,
            &TFrm_Main::imgMaxClick);
    connect(button(QStringLiteral("imgClose")), &PictureButton::clicked, this,
            &TFrm_Main::imgCloseClick);
    return rzpnlTop;
}

QWidget* TFrm_Main::makeToolbar() {
    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(kToolbarHeight);
    new BackgroundPicture(toolbar, QStringLiteral("toolbar_bg.jpg"));
    int x = 0;
    for (const char* name : kToolbar) {
        auto* b = new PictureButton(QString::fromLatin1(name), PictureSet::Toolbar, toolbar);
        const int width = x == 0 ? 110 : 111;
        b->setGeometry(x, 0, width, kToolbarHeight);
        x += width;
    }
    const std::pair<const char*, void (TFrm_Main::*)()> actions[] = {
        {"Img_HomePage", &TFrm_Main::Img_HomePageClick},
        {"Img_KaoSTK", &TFrm_Main::Img_KaoSTKClick},
        {"Img_KaoSTG", &TFrm_Main::Img_KaoSTGClick},
        {"Img_MySC", &TFrm_Main::Img_MySCClick},
        {"ImgPeopleMachine", &TFrm_Main::ImgPeopleMachineClick},
        {"Img_ProblemSearch", &TFrm_Main::Img_ProblemSearchClick},
        {"Img_ErrorProblem", &TFrm_Main::Img_ErrorProblemClick},
        {"Img_SoftUpdate", &TFrm_Main::Img_SoftUpdateClick}};
    for (const auto& [name, action] : actions)
        connect(button(QLatin1String(name)), &PictureButton::clicked, this, action);
    return toolbar;
}

QWidget* TFrm_Main::makeHomePanel() {
    auto* home = new QWidget(work_);
    home->setObjectName(QStringLiteral("rzpnlMain_Home"));
    new BackgroundPicture(home, QStringLiteral("home_bg.jpg"));

    for (const auto& [name, y] : {std::pair{"on_line_problem", 49},
                                  {"Img_phone", 126},
                                  {"img_study_notes", 204},
                                  {"Image1", 282},
                                  {"Image12", 360}})
        homeSpot(home, name, 752, y);
    homeSpot(home, "imgImg_WenZi", 244, 62)->setCursor(Qt::ArrowCursor);
    lbl_showDate = new QLabel(QStringLiteral("0"), home);
    lbl_showDate->setObjectName(QStringLiteral("lbl_showDate"));
    lbl_showDate->move(398, 62);
    lbl_showDate->setStyleSheet(
        QStringLiteral("color: #E53935; font-weight: bold; font-size: 26px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));
    Image13_ = homeSpot(home, "Image13", 426, 62);
    Image13_->setCursor(Qt::ArrowCursor);
    setCountdown(QStringLiteral("0"));

    auto* Label2 = new QLabel(QStringLiteral("在这里设置[考试]天数"), home);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(244, 118);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setStyleSheet(
        QStringLiteral("color: #0F7FC4; font-size: 14px; text-decoration: underline;"));
    Label2->installEventFilter(this);

    homeSpot(home, "Image10", 245, 102)->resize(485, 1);
    homeSpot(home, "Image17", 245, 148)->resize(485, 1);
    homeSpot(home, "Image7", 231, 185)->setCursor(Qt::ArrowCursor);
    homeSpot(home, "Image14", 598, 185);
    homeSpot(home, "Image8", 231, 230)->setCursor(Qt::ArrowCursor);
    homeSpot(home, "Image15", 598, 225);
    connect(homeSpot(home, "Img_Mnks", 319, 329), &PictureButton::clicked, this,
            &TFrm_Main::Img_KaoSTKClick);

    // Backup from its picture and from the two separator lines, restore from its own.
    for (const char* name : {"Image1", "Image10", "Image17"})
        connect(home->findChild<PictureButton*>(QString::fromLatin1(name)), &PictureButton::clicked,
                this, [] { Frm_data_bak->exec(); });
    connect(home->findChild<PictureButton*>(QStringLiteral("Image12")), &PictureButton::clicked,
            this, [] { Frm_data_huiF->exec(); });
    connect(home->findChild<PictureButton*>(QStringLiteral("img_study_notes")),
            &PictureButton::clicked, this, &TFrm_Main::img_study_notesClick);

    // The vendor's pages, as this installation names them; one it does not name is no link.
    for (const auto& [name, url] : {std::pair{"on_line_problem", config_.onlineBankUrl},
                                    {"Img_phone", config_.mobileUrl},
                                    {"Image14", config_.shopUrl},
                                    {"Image15", config_.serviceChatUrl}}) {
        auto* link = home->findChild<PictureButton*>(QString::fromLatin1(name));
        if (url.isEmpty()) {
            link->setCursor(Qt::ArrowCursor);
            link->setToolTip(QStringLiteral("本机未设置此链接"));
            continue;
        }
        link->setToolTip(url);
        connect(link, &PictureButton::clicked, this,
                [this, target = QUrl(url)] { openLink(target); });
    }
    return home;
}

QWidget* TFrm_Main::makeStatusBar() {
    Pnl_Bottom = new QWidget(this);
    StatusBar1 = MakeStatusPanels(Pnl_Bottom);
    return Pnl_Bottom;
}

PictureButton* TFrm_Main::button(const QString& name) const {
    return findChild<PictureButton*>(name);
}

void TFrm_Main::setCountdown(const QString& text) {
    lbl_showDate->setText(text);
    lbl_showDate->adjustSize();
    // "天" follows the number, however many digits it has.
    Image13_->move(std::max(426, lbl_showDate->geometry().right() + 4), 62);
}

QList<QWidget*> TFrm_Main::panels() const {
    return {rzpnlMain_Home, rzpnlKaoSDG, rzpnlKaoSProblem, rzpnlCommon};
}

void TFrm_Main::hideAllPanel() {
    for (QWidget* panel : panels())
        panel->setVisible(false);
}

void TFrm_Main::showPanel(QWidget* panel) {
    hideAllPanel();
    panel->setVisible(true);
    panel->raise();
}

void TFrm_Main::initPanel() {
    // A view that never showed a page has nothing to clear; loading a blank one would start its
    // renderer for nothing.
    if (!wb2->url().isEmpty())
        WBLoadHTML(wb2, QString());
}

void TFrm_Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void TFrm_Main::firstShow() {
    kv::Database& db = Dm_Sqlite->db();
    kv::Query subject = db.prepare(QStringLiteral("select * from kemu "));
    const bool hasSubject = subject.next();
    const QString mz = hasSubject ? subject.text(QStringLiteral("mz")) : QString();
    sChkURL = ReleaseFileUrl(config_.updateBaseUrl, mz);
    if (hasSubject)
        Label1->setText(subject.text(QStringLiteral("ID")));

    setCountdown(CountdownText(LoadExamDate(db), QDateTime::currentDateTime()));
    if (!questionCount_)
        countQuestions();
    StatusBar1[0]->setText(QStringLiteral("正式版试题量：") + QString::number(*questionCount_));
    main_function_type = QStringLiteral("99");
    Timer2.start();
    kemu = Label1->text();
}

void TFrm_Main::countQuestions() {
    questionCount_ = BankQuestionCount(Dm_Sqlite->db());
}

void TFrm_Main::Img_HomePageClick() {
    if (isMaximized())
        showNormal();
    main_function_type = QStringLiteral("99");
    showPanel(rzpnlMain_Home);
}

void TFrm_Main::Img_KaoSTKClick() {
    initPanel();
    main_function_type = QStringLiteral("9");
    showPanel(rzpnlKaoSProblem);
    rzpnlKaoSProblem->enter();
}

PageHooks TFrm_Main::pageHooks() {
    return {[](const QuestionContext& question) {
                TFrm_Notes notes(question);
                Frm_Notes = &notes;
                notes.exec();
            },
            [](const QuestionContext& question) {
                // The report names the subject and the section last opened.
                TFrm_Feedback feedback(question, kemu, first_Row1);
                feedback.exec();
            },
            {}};
}

void TFrm_Main::openPractice(const SectionRow& section) {
    first_Row1 = section.title;
    // Several practice windows may be open; each works on its own section.
    Frm_Problem = new TFrm_Problem(section, StatusBar1[0]->text(), pageHooks());
    Frm_Problem->show();
}

void TFrm_Main::Img_KaoSTGClick() {
    initPanel();
    showPanel(rzpnlKaoSDG);
    rzpnlKaoSDG->enter();
}

void TFrm_Main::loadCollectionTree(int functionType) {
    collection_ = CollectionTreeRows(Dm_Sqlite->db(), functionType);
    QList<TreeRow> rows;
    for (const CollectionNode& node : std::as_const(collection_))
        rows.append(node.row);
    dxDBTreeView3->fill(rows);
    // A collection's tree is small: every section shows at once.
    dxDBTreeView3->expandAll();
    dxDBTreeView3->setEnabled(!rows.isEmpty());
    if (rows.isEmpty()) {
        if (const QString message = EmptyCollectionMessage(functionType); !message.isEmpty())
            InfoDlg(message);
    }
}

void TFrm_Main::Timer2Timer() {
    Timer2.stop();  // once a run
    if (sChkURL.isEmpty())
        return;  // no address, no check
    const QString url = sChkURL;
    const QString file = AppPath() + QStringLiteral("tmp.ini");
    // The server may be slow or away: the download runs beside the window, never in it.
    const auto failure = std::make_shared<QString>();
    QThread* worker = QThread::create([failure, url, file] { *failure = DownLoadFile(url, file); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, failure, url] {
        // Silent on every failure, which goes to the log.
        if (CheckAfterDownload(url, *failure, AppPath()) != UpdateState::Due)
            return;
        PlainMessage(QStringLiteral("软件需要更新"), QStringLiteral("信息"));
        startUpdater();
    });
    worker->start();
}

void TFrm_Main::Img_SoftUpdateClick() {
    if (sChkURL.isEmpty()) {
        InfoDlg(QStringLiteral("未设置软件升级地址，无法检查更新"));
        return;
    }
    if (!netCheck()) {
        InfoDlg(QStringLiteral("请检查网络连接"));
        return;
    }
    switch (CheckForUpdate(AppPath())) {
        case UpdateState::Unknown:
            InfoDlg(QStringLiteral("暂时无法获取最新版本信息，请稍后再试"));
            return;
        case UpdateState::Current:
            InfoDlg(QStringLiteral("已经是最新版本"));
            return;
        case UpdateState::Due:
            break;
    }
    InfoDlg(QStringLiteral("软件需要更新"));
    startUpdater();
}

void TFrm_Main::ImgPeopleMachineClick() {
    if (!BringExamWindowForward())
        OpenExamLogin();
}

void TFrm_Main::Img_MySCClick() {
    initPanel();
    main_function_type = QStringLiteral("1");
    showPanel(rzpnlCommon);
    loadCollectionTree(1);
}

void TFrm_Main::img_study_notesClick() {
    // wb2 keeps the page it shows until a section is chosen.
    main_function_type = QStringLiteral("2");
    showPanel(rzpnlCommon);
    loadCollectionTree(2);
}

void TFrm_Main::Img_ErrorProblemClick() {
    initPanel();
    loadCollectionTree(3);
    main_function_type = QStringLiteral("3");
    showPanel(rzpnlCommon);
}

void TFrm_Main::Img_ProblemSearchClick() {
    initPanel();
    main_function_type = QStringLiteral("4");
    showPanel(rzpnlCommon);
    initPanel();
    Frm_Problem_Search->functionType = 4;
    Frm_Problem_Search->exec();
    // Whatever happened in the window: a cancelled search shows the previous results.
    loadCollectionTree(4);
}

void TFrm_Main::dxDBTreeView3Click(QTreeWidgetItem* node) {
    if (!node) {
        PlainMessage(QStringLiteral("无收藏！"));
        return;
    }
    if (node->childCount() > 0)
        return;  // only sections have pages
    const qint64 treeId = DataTree::keyOf(node);
    const auto found =
        std::find_if(collection_.cbegin(), collection_.cend(),
                     [treeId](const CollectionNode& n) { return n.row.key == treeId; });
    bool isNumber = false;
    const int kind = found != collection_.cend() ? found->levelType.toInt(&isNumber) : 0;
    if (!isNumber) {
        PlainMessage(QStringLiteral("无收藏！"));
        return;
    }
    try {
        if (CollectionPageBody(Dm_Sqlite->db(), kind, treeId, main_function_type.toInt(), wb2))
            pageSection_ = {kind, treeId};
    } catch (const std::exception&) {
        PlainMessage(QStringLiteral("无收藏！"));
    }
}

void TFrm_Main::imgMaxClick() {
    if (rzpnlMain_Home->isVisible()) {
        InfoDlg(QStringLiteral("首页不允许最大化！"));
        return;
    }
    ToggleMaximised(this, button(QStringLiteral("imgMax")));
}

void TFrm_Main::imgCloseClick() {
    if (OKCancelDlg(QStringLiteral("确定退出系统？")) != 1)
        return;
    hide();
    QCoreApplication::quit();
}

void TFrm_Main::closeEvent(QCloseEvent* event) {
    // Closing by the system goes through the same question as the close button.
    event->ignore();
    imgCloseClick();
}

bool TFrm_Main::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    if (watched->objectName() == QStringLiteral("Label2")) {
        Frm_SetDate->exec();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

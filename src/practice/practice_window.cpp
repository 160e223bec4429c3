/*
 * Builds a frameless window for one section: a title bar, a web view that shows the section's
 * page, a scrolling navigator of numbered buttons with counters and a colour key, and status
 * panels. The page is built and loaded only on the first show. Answer results reach recolour
 * through the hooks given to PageActions; recolour records them in navigator_, then updates the
 * button colour and the counters. Keys arrive through KeyRouter at carryOut, and navigator clicks
 * at jumpTo. Both end in markQuestion, which keeps marked_, the grid's current button and the
 * scroll position in step.
 */
#include "practice_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "key_router.h"
#include "logging.h"
#include "navigator_grid.h"
#include "page_document.h"
#include "picture_button.h"
#include "practice_builders.h"
#include "web_browser_view.h"
#include "window_chrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// buildNavigator makes the scrolled area 18 pixels narrower than this, so it fits beside the
// vertical scroll bar, which is always on.
constexpr int kNavigatorWidth = 220;
// All three counter labels get this fixed width after their texts are set in loadSection.
constexpr int kCounterWidth = 131;

// Right gives green and wrong gives red; an unanswered question, or any other state, gets the
// plain face colour.
NavigatorColour colourOf(AnswerState state) {
    return state == AnswerState::Right   ? NavigatorColour::Green
           : state == AnswerState::Wrong ? NavigatorColour::Red
                                         : NavigatorColour::Face;
}

// The label is placed at a fixed position inside the navigator area, not in a layout, so x and y
// are pixels from the area's top left.
QLabel* navigatorLabel(QWidget* parent, const QString& text, int x, int y, const char* colour) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px;")
                             .arg(QLatin1String(colour)));
    return label;
}

}  // namespace

PracticeWindow::PracticeWindow(AppContext& app, const SectionRow& row, const QString& statusText,
                               PageHooks hooks)
    : section(row), navigator_(int(row.count)), app_(app) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(row.title);
    resize(1050, 712);
    CentreOnScreen(this, ScreenArea::Available);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleBar = new QWidget(this);
    titleBar->setFixedHeight(34);
    new BackgroundPicture(titleBar, QStringLiteral("title_bg.jpg"));
    titleLabel = new QLabel(row.title, titleBar);
    titleLabel->setGeometry(20, 8, 900, 18);
    titleLabel->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 13px; font-family: Tahoma, "
                       "'Noto Sans CJK SC';"));
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 4, 0, 8);
    titleRow->addStretch(1);
    titleRow->addWidget(MakeTitleButtons(titleBar));
    layout->addWidget(titleBar);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    pageView = new WebBrowserView(this);
    pageView->followZoom(app.zoom);
    middle->addWidget(pageView, 1);
    navigatorScroll = new QScrollArea(this);
    navigatorScroll->setFixedWidth(kNavigatorWidth);
    navigatorScroll->setFrameShape(QFrame::NoFrame);
    navigatorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navigatorScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    navigatorArea_ = MakeNavigatorArea(QColor(0xF4, 0xF9, 0xFD), QColor(0xE3, 0xEE, 0xF7));
    // Under the counters and the key, which are made after it.
    navigatorGrid = new NavigatorGrid(navigatorArea_);
    connect(navigatorGrid, &NavigatorGrid::chosen, this, &PracticeWindow::jumpTo);
    navigatorScroll->setWidget(navigatorArea_);
    // Not resizable: the area keeps the size buildNavigator gives it, and the scroll area scrolls
    // over it instead of stretching it.
    navigatorScroll->setWidgetResizable(false);
    middle->addWidget(navigatorScroll);
    layout->addLayout(middle, 1);

    doneCount = navigatorLabel(navigatorArea_, QStringLiteral("已完成： 0 题"), 22, 14, "#008000");
    openCount = navigatorLabel(navigatorArea_, QString(), 22, 33, "#FF0000");
    totalCount = navigatorLabel(navigatorArea_, QString(), 22, 52, "palette(window-text)");
    // The swatches sit 64 pixels apart at y 76, and each caption sits 31 pixels to the right of
    // its swatch.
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
    statusPanels = MakeStatusPanels(bottom);
    statusPanels[0]->setText(statusText);
    layout->addWidget(bottom);

    auto* dragger = new WindowDragger(this);
    dragger->watch(titleBar);
    dragger->watch(bottom);
    // These lookups depend on MakeTitleButtons giving its buttons the object names imgMin, imgMax
    // and imgClose.
    connect(findChild<PictureButton*>(QStringLiteral("imgMin")), &PictureButton::clicked, this,
            &MinimiseApplication);
    connect(findChild<PictureButton*>(QStringLiteral("imgMax")), &PictureButton::clicked, this,
            &PracticeWindow::toggleMaximised);
    connect(findChild<PictureButton*>(QStringLiteral("imgClose")), &PictureButton::clicked, this,
            &QWidget::close);

    // Set before the hooks move into PageActions, so that answers given on the page recolour this
    // window's navigator.
    hooks.recolour = [this](int n, const QString& result) { recolour(n, result); };
    // Actions on this page work on this window's own section.
    actions_ = std::make_unique<PageActions>(
        app_, LinkHost::Practice, pageView,
        [row] { return std::pair<int, qint64>(int(row.kind), row.treeId); }, std::move(hooks));
    actions_->attach();
    // Closing while the page loads or a page action runs is carried out once they are done.
    new CloseAfterWaits(this, pageView);
    new KeyRouter(this, pageView, KeyWindow::Practice,
                  [this](const KeyCommand& command) { return carryOut(command); });
}

// Common keys are tried first, then Next and Previous, then question scripts; returning false
// leaves the key to the router.
bool PracticeWindow::carryOut(const KeyCommand& command) {
    if (CarryOutCommonKey(command, KeyWindow::Practice, app_.zoom, app_.messages))
        return true;
    if (command.action == KeyAction::Next || command.action == KeyAction::Previous) {
        const int step = command.action == KeyAction::Next ? 1 : -1;
        // The page script returns the number of the question moved to; 0 means it did not move,
        // and the mark stays where it was.
        if (const int n =
                pageView->evaluate(QStringLiteral("korvaniQuestions.move(%1)").arg(step)).toInt())
            markQuestion(n);
        return true;
    }
    const QString script = QuestionScriptFor(command);
    if (script.isEmpty())
        return false;
    pageView->runScript(script);
    return true;
}

void PracticeWindow::markQuestion(int n) {
    marked_ = n;
    navigatorGrid->setCurrent(n);
    // The margin is half the button plus 50 pixels; for a 24-pixel button that is 62, so the
    // neighbouring buttons show too. An empty rect, for a number outside the grid, scrolls
    // nothing.
    if (const QRect button = navigatorGrid->buttonRect(n); !button.isEmpty())
        navigatorScroll->ensureVisible(button.center().x(), button.center().y(),
                                       button.width() / 2 + 50, button.height() / 2 + 50);
}

void PracticeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // shown_ makes the page load only once, not again on each later show, such as after a restore
    // from minimised.
    if (!shown_) {
        shown_ = true;
        // The keyboard starts on the questions, not on the title bar's buttons.
        pageView->setFocus();
        loadSection();
    }
}

void PracticeWindow::loadSection() {
    // Kinds without a builder leave the view blank; the navigator is built all the same.
    qCDebug(lcPractice) << "section" << section.treeId << "of kind" << section.kind;
    // PracticePageBody returns nothing for a kind without a builder, and then no page is loaded.
    if (auto body = practice::PracticePageBody(app_.bank.db(), int(section.kind), section.treeId))
        LoadPage(pageView, std::move(*body));
    buildNavigator(int(section.count));
    totalCount->setText(navigator_.totalText());
    openCount->setText(navigator_.openText());
    // Questions answered while a long page was still loading are counted as answered.
    if (navigator_.unanswered() < navigator_.count())
        doneCount->setText(navigator_.doneText());
    for (QLabel* label : {openCount, totalCount, doneCount})
        label->setFixedWidth(kCounterWidth);
}

void PracticeWindow::buildNavigator(int count) {
    // The bottom is the last pixel row of the last button, at least 100 so the colour key (rows 76
    // to 95) fits; with no questions the area is 112 pixels high.
    const int bottom = std::max(
        100, count > 0 ? NavigatorButtonPos(count, count).y() + kNavigatorButtonSide - 1 : 0);
    navigatorArea_->resize(kNavigatorWidth - 18, bottom + 12);
    navigatorGrid->setCount(count);
    // Only answered questions are coloured, which replays results recorded before the grid was
    // built.
    for (int n = 1; n <= count; ++n)
        if (navigator_.state(n) != AnswerState::Unanswered)
            navigatorGrid->setColour(n, colourOf(navigator_.state(n)));
    // Restores the frame on the question marked before the grid was built; 0 frames none.
    navigatorGrid->setCurrent(marked_);
}

void PracticeWindow::jumpTo(int n) {
    // The anchor jump scrolls the page; the pin that follows makes the next Next or Previous start
    // from this question.
    pageView->runScript(
        QStringLiteral("function showpoint(){document.location.href = '#point_%1';}showpoint();")
            .arg(n));
    // The keys go on from the question jumped to.
    pageView->runScript(QStringLiteral("korvaniQuestions.pin(%1)").arg(n));
    markQuestion(n);
}

void PracticeWindow::recolour(int n, const QString& result) {
    // The question answered becomes the marked one before its state is recorded, and its colour is
    // read back from the recorded state.
    markQuestion(n);
    navigator_.record(n, result);
    navigatorGrid->setColour(n, colourOf(navigator_.state(n)));
    doneCount->setText(navigator_.doneText());
    openCount->setText(navigator_.openText());
}

// The imgMax button is handed over together with the window it toggles.
void PracticeWindow::toggleMaximised() {
    ToggleMaximised(this, findChild<PictureButton*>(QStringLiteral("imgMax")));
}

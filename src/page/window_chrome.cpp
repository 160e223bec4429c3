/*
 * Builds the parts the program's borderless windows share: a status bar of four labelled panels, a
 * row of three title-bar picture buttons, a splitter that puts a tree beside a view, and a
 * maximise toggle that swaps the maximise button's picture. WindowDragger is an event filter owned
 * by its window. Each widget passed to watch() turns a left-button press into a move of the whole
 * window, carried out by the windowing system.
 */
#include "window_chrome.h"

#include "picture_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QWindow>

QList<QLabel*> MakeStatusPanels(QWidget* bar) {
    bar->setObjectName(QStringLiteral("Pnl_Bottom"));
    bar->setFixedHeight(33);
    // A plain QWidget paints no stylesheet background or border without this attribute, so the
    // #Pnl_Bottom rule above would show nothing.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#Pnl_Bottom { background: #EEF3F7; border-top: 1px solid #C9D6E2; }"
                       "QLabel { color: #33475B; font-size: 12px; padding: 0 8px; border-right: "
                       "1px solid #C9D6E2; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const struct {
        int width;
        const char* text;
        Qt::Alignment align;
    } panels[] = {{180, "正式版试题量：", Qt::AlignLeft},
                  {300, "题型最全、最新            市场口碑最好", Qt::AlignCenter},
                  {200, "Korvani-职称考试首选品牌", Qt::AlignLeft},
                  {50, "通关率第一的职考辅助软件", Qt::AlignCenter}};
    QList<QLabel*> labels;
    for (const auto& p : panels) {
        auto* label = new QLabel(QString::fromUtf8(p.text), bar);
        label->setAlignment(p.align | Qt::AlignVCenter);
        // The last panel is found by its address in the array, not by its values.
        const bool last = &p == &panels[3];
        // The last panel takes what is left of the bar.
        if (last)
            label->setMinimumWidth(p.width);
        else
            label->setFixedWidth(p.width);
        // Only the last label stretches. For a bar 1000 wide, the fixed 180 + 300 + 200 = 680
        // leave 320 for it, and never less than its 50.
        row->addWidget(label, last ? 1 : 0);
        labels.append(label);
    }
    return labels;
}

QWidget* MakeTitleButtons(QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(1);
    for (const char* name : {"imgMin", "imgMax", "imgClose"}) {
        auto* b = new PictureButton(QString::fromLatin1(name), PictureSet::TitleBar, buttons);
        b->setFixedSize(27, 22);
        row->addWidget(b);
    }
    return buttons;
}

void ToggleMaximised(QWidget* window, QLabel* imgMax) {
    if (window->isMaximized()) {
        window->showNormal();
        // The picture shows the state just entered: max1 after restoring, max2 after maximising.
        LoadPicture(imgMax, QStringLiteral("max1.png"));
    } else {
        window->showMaximized();
        LoadPicture(imgMax, QStringLiteral("max2.png"));
    }
}

void LayOutTreeBeside(QWidget* panel, QWidget* tree, QWidget* view) {
    auto* splitter = new QSplitter(panel);
    splitter->addWidget(tree);
    splitter->addWidget(view);
    splitter->setSizes({256, 777});
    // Only the view has a stretch factor, so when the panel is resized the view gains or loses the
    // width and the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

// Parented to the window, so the filter is deleted with it.
WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) {}

void WindowDragger::watch(QWidget* handle) {
    handle->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    // windowHandle() is null until the window has a native window, and then the press passes on
    // untouched. Returning true consumes a handled press, so the handle widget does not also act
    // on it.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && window_->windowHandle()) {
        window_->windowHandle()->startSystemMove();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

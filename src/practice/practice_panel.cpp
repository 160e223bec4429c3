/*
 * Shows the chapter tree and, for a chosen chapter without children, a three-column grid of its
 * sections, and emits sectionOpened for a section opened by double-click or Enter. enter refills
 * the tree from the bank, picks a chapter and passes it to chooseChapter. chooseChapter rebuilds
 * the section list table in the database, then showSections reads it back into sections_ and the
 * grid. Row r of the grid is always sections_[r], which openSection and currentSection rely on.
 * The choices_ counter drops a choice once a newer one has arrived while events were being
 * processed.
 */
#include "practice_panel.h"

#include "app_context.h"
#include "bank_connection.h"
#include "data_tree.h"
#include "messages.h"
#include "window_chrome.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// A grid column: its header text, its starting width in pixels, and the horizontal alignment of
// its cells.
struct Column {
    const char* title;
    int width;
    Qt::Alignment cells;
};
// Indexed by column number; the constructor and showSections both read exactly three entries, one
// for each of the grid's three columns.
constexpr Column kColumns[] = {
    {"章节", 88, Qt::AlignLeft}, {"标题", 548, Qt::AlignLeft}, {"总题数", 110, Qt::AlignHCenter}};

}  // namespace

PracticePanel::PracticePanel(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("rzpnlKaoSProblem"));
    chapterTree = new DataTree;
    sectionGrid = new QTableWidget(0, 3);
    LayOutTreeBeside(this, chapterTree, sectionGrid);

    sectionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    sectionGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    sectionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sectionGrid->verticalHeader()->setVisible(false);
    sectionGrid->setShowGrid(true);
    sectionGrid->setAlternatingRowColors(true);
    sectionGrid->setStyleSheet(
        QStringLiteral("QTableWidget { font-family: Tahoma, 'Noto Sans CJK SC'; font-size: 13px; "
                       "gridline-color: #C9D6E2;"
                       " selection-background-color: #21AFF3; }"
                       "QHeaderView::section { font-family: Tahoma, 'Noto Sans CJK SC'; font-size: "
                       "16px; padding: 4px;"
                       " background: #EEF3F7; border: 1px solid #C9D6E2; }"));
    // The widths are only starting widths, because the header is set to interactive resizing just
    // after this loop.
    for (int c = 0; c < 3; ++c) {
        auto* title = new QTableWidgetItem(QString::fromUtf8(kColumns[c].title));
        title->setTextAlignment(Qt::AlignCenter);
        sectionGrid->setHorizontalHeaderItem(c, title);
        sectionGrid->setColumnWidth(c, kColumns[c].width);
    }
    sectionGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // A chapter chosen by the mouse or by the arrow keys lists its sections.
    connect(chapterTree, &DataTree::chosen, this,
            [this](QTreeWidgetItem* node) { chooseChapter(node); });
    // The signal carries row and column; openSection takes only the row, and Qt drops the extra
    // argument.
    connect(sectionGrid, &QTableWidget::cellDoubleClicked, this, &PracticePanel::openSection);
    // Enter on a section opens it, as a double-click does.
    sectionGrid->installEventFilter(this);
}

// Return and Enter on the grid are consumed, so the table never acts on them itself; every other
// key and watched object goes on to the base filter.
bool PracticePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sectionGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSection(sectionGrid->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PracticePanel::openSection(int row) {
    // currentRow is -1 when nothing is current, for example when the list is empty, so nothing is
    // emitted then.
    if (row >= 0 && row < sections_.size())
        Q_EMIT sectionOpened(sections_[row]);
}

void PracticePanel::enter(std::optional<qint64> chapter) {
    // The tree is read anew on every opening, so that a restored bank shows at once.
    chapterTree->fill(ChapterTreeRows(app_.bank.db()));
    // A chapter key missing from the freshly read tree (or no key at all) falls back to whatever
    // selectSecondNode picks; an empty tree leaves the grid as it was.
    QTreeWidgetItem* node = chapter ? chapterTree->selectKey(*chapter) : nullptr;
    if (!node)
        node = chapterTree->selectSecondNode();
    if (node)
        chooseChapter(node);
}

void PracticePanel::chooseChapter(QTreeWidgetItem* node) {
    // Waiting paints and clicks run first; a choice made meanwhile (a held arrow key) wins.
    const int choice = ++choices_;
    QCoreApplication::processEvents();
    if (choice != choices_ || !node || node->childCount() > 0)
        return;
    // On a database error the message is shown and the grid keeps its previous rows, since
    // showSections is not reached.
    try {
        RebuildSectionList(app_.bank.db(), DataTree::keyOf(node));
    } catch (const kv::DbError& e) {
        app_.messages.info(e.message());
        return;
    }
    showSections();
}

void PracticePanel::showSections() {
    // sections_ is replaced before the row count is set, so the grid and the list never differ in
    // length.
    sections_ = SectionListRows(app_.bank.db());
    sectionGrid->setRowCount(int(sections_.size()));
    for (int r = 0; r < sections_.size(); ++r) {
        const SectionRow& s = sections_[r];
        const QString cells[] = {s.chapters, s.title, QString::number(s.count)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(kColumns[c].cells | Qt::AlignVCenter);
            sectionGrid->setItem(r, c, item);
        }
    }
    // Selecting the first row gives Enter and currentSection a row to act on straight away.
    if (!sections_.isEmpty())
        sectionGrid->selectRow(0);
}

// Returns a copy of the selected section, or nothing when no row is current.
std::optional<SectionRow> PracticePanel::currentSection() const {
    const int row = sectionGrid->currentRow();
    if (row < 0 || row >= sections_.size())
        return std::nullopt;
    return sections_[row];
}

#include "practice_panel.h"

#include "data_tree.h"
#include "dm_sqlite.h"
#include "messages.h"
#include "window_chrome.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

struct Column {
    const char* title;
    int width;
    Qt::Alignment cells;
};
constexpr Column kColumns[] = {
    {"章节", 88, Qt::AlignLeft}, {"标题", 548, Qt::AlignLeft}, {"总题数", 110, Qt::AlignHCenter}};

}  // namespace

PracticePanel::PracticePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rzpnlKaoSProblem"));
    dxDBTreeView2 = new DataTree;
    CRDBGrid1 = new QTableWidget(0, 3);
    LayOutTreeBeside(this, dxDBTreeView2, CRDBGrid1);

    CRDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    CRDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    CRDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CRDBGrid1->verticalHeader()->setVisible(false);
    CRDBGrid1->setShowGrid(true);
    CRDBGrid1->setAlternatingRowColors(true);
    CRDBGrid1->setStyleSheet(
        QStringLiteral("QTableWidget { font-family: Tahoma, 'Noto Sans CJK SC'; font-size: 13px; "
                       "gridline-color: #C9D6E2;"
                       " selection-background-color: #21AFF3; }"
                       "QHeaderView::section { font-family: Tahoma, 'Noto Sans CJK SC'; font-size: "
                       "16px; padding: 4px;"
                       " background: #EEF3F7; border: 1px solid #C9D6E2; }"));
    for (int c = 0; c < 3; ++c) {
        auto* title = new QTableWidgetItem(QString::fromUtf8(kColumns[c].title));
        title->setTextAlignment(Qt::AlignCenter);
        CRDBGrid1->setHorizontalHeaderItem(c, title);
        CRDBGrid1->setColumnWidth(c, kColumns[c].width);
    }
    CRDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // A chapter chosen by the mouse or by the arrow keys lists its sections.
    connect(dxDBTreeView2, &DataTree::chosen, this,
            [this](QTreeWidgetItem* node) { dxDBTreeView2Click(node); });
    connect(CRDBGrid1, &QTableWidget::cellDoubleClicked, this, &PracticePanel::openSection);
    // Enter on a section opens it, as a double-click does.
    CRDBGrid1->installEventFilter(this);
}

bool PracticePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CRDBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSection(CRDBGrid1->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PracticePanel::openSection(int row) {
    if (row >= 0 && row < sections_.size())
        Q_EMIT sectionOpened(sections_[row]);
}

void PracticePanel::enter() {
    // The tree is read anew on every opening, so that a restored bank shows at once.
    dxDBTreeView2->fill(ChapterTreeRows(Dm_Sqlite->db()));
    if (QTreeWidgetItem* node = dxDBTreeView2->selectSecondNode())
        dxDBTreeView2Click(node);
}

void PracticePanel::dxDBTreeView2Click(QTreeWidgetItem* node) {
    // Waiting paints and clicks run first; a choice made meanwhile (a held arrow key) wins.
    const int choice = ++choices_;
    QCoreApplication::processEvents();
    if (choice != choices_ || !node || node->childCount() > 0)
        return;
    try {
        RebuildSectionList(Dm_Sqlite->db(), DataTree::keyOf(node));
    } catch (const kv::DbError& e) {
        InfoDlg(e.message());
        return;
    }
    showSections();
}

void PracticePanel::showSections() {
    sections_ = SectionListRows(Dm_Sqlite->db());
    CRDBGrid1->setRowCount(int(sections_.size()));
    for (int r = 0; r < sections_.size(); ++r) {
        const SectionRow& s = sections_[r];
        const QString cells[] = {s.chapters, s.title, QString::number(s.count)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(kColumns[c].cells | Qt::AlignVCenter);
            CRDBGrid1->setItem(r, c, item);
        }
    }
    if (!sections_.isEmpty())
        CRDBGrid1->selectRow(0);
}

std::optional<SectionRow> PracticePanel::currentSection() const {
    const int row = CRDBGrid1->currentRow();
    if (row < 0 || row >= sections_.size())
        return std::nullopt;
    return sections_[row];
}

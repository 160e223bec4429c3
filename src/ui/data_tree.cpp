/*
 * Shows key, parent and caption rows as a read-only tree whose items carry their keys in the user
 * role. fill links the rows in two passes, then sets each item's icon by its depth. The selection
 * helpers walk the items in display order and expand ancestors so the chosen node is visible.
 * Clicks and keyboard moves both emit chosen.
 */
#include "data_tree.h"

#include "picture_button.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kDeepest = 3;  // the tree pictures are tree_0.png to tree_3.png

QIcon nodeIcon(const char* normal) {
    QIcon icon(PicturePath(QString::fromLatin1(normal)));
    icon.addFile(PicturePath(QStringLiteral("tree_3.png")), {}, QIcon::Selected);
    return icon;
}

int depthOf(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

}  // namespace

DataTree::DataTree(Icons icons, QWidget* parent) : QTreeWidget(parent), icons_(icons) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);  // hot tracking
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(16);
    setFont(font);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QTreeWidget { background: white; color: black; }"));
    connect(this, &QTreeWidget::itemClicked, this, &DataTree::chosen);
}

void DataTree::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* before = currentItem();
    // The current item is compared before and after the base handling, so only a key that really
    // moves it emits chosen. An arrow key on the last node emits nothing.
    QTreeWidget::keyPressEvent(event);
    if (currentItem() && currentItem() != before)
        Q_EMIT chosen(currentItem());
}

void DataTree::fill(const QList<TreeRow>& rows) {
    clear();
    QHash<qint64, QTreeWidgetItem*> items;
    // All items are made before any is linked, so a row may name a parent that comes later in the
    // list.
    for (const TreeRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{row.caption});
        item->setData(0, kKeyRole, row.key);
        item->setToolTip(0, row.caption);
        items.insert(row.key, item);
    }
    for (const TreeRow& row : rows) {
        QTreeWidgetItem* item = items.value(row.key);
        // A row that names itself as its parent, or names a parent that is no key here such as -1,
        // becomes a top node.
        if (QTreeWidgetItem* parent = row.parent != row.key ? items.value(row.parent) : nullptr)
            parent->addChild(item);
        else
            addTopLevelItem(item);
    }
    QList<QIcon> byDepth;
    if (icons_ == Icons::ByDepth) {
        QPixmap none(iconSize());
        none.fill(Qt::transparent);
        for (int d = 0; d <= kDeepest; ++d) {
            QIcon icon(PicturePath(QStringLiteral("tree_%1.png").arg(d)));
            // The transparent pixmap given for the Selected mode hides the picture on the selected
            // node.
            icon.addPixmap(none, QIcon::Selected);
            byDepth.append(icon);
        }
    }
    const QIcon top = nodeIcon("tree_0.png");
    const QIcon inner = nodeIcon("tree_2.png");
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // In Chapters mode only depths 1 and 2 get the page picture, so depth 0 and depth 3 or
        // deeper get the book picture. ByDepth uses tree_3 for depth 3 and every deeper level.
        const int depth = depthOf(*it);
        (*it)->setIcon(0, icons_ == Icons::ByDepth   ? byDepth[std::min(depth, kDeepest)]
                          : depth == 1 || depth == 2 ? inner
                                                     : top);
    }
}

qint64 DataTree::keyOf(const QTreeWidgetItem* item) {
    return item->data(0, kKeyRole).toLongLong();
}

QTreeWidgetItem* DataTree::nodeAt(int position) const {
    QTreeWidgetItemIterator it(const_cast<DataTree*>(this));
    for (int i = 0; *it && i < position; ++i)
        ++it;
    return *it;
}

QTreeWidgetItem* DataTree::selectSecondNode() {
    for (int position : {0, 1})
        if (QTreeWidgetItem* node = nodeAt(position))
            node->setExpanded(false);
    QTreeWidgetItem* node = nodeAt(1);
    if (node)
        select(node);
    return node;
}

QTreeWidgetItem* DataTree::selectKey(qint64 key) {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (keyOf(*it) == key) {
            select(*it);
            return *it;
        }
    return nullptr;
}

void DataTree::select(QTreeWidgetItem* node) {
    // The chosen node is shown, as a selection should be.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
}

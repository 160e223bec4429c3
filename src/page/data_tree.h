#pragma once

#include "tree_rows.h"

#include <QList>
#include <QTreeWidget>

// A read-only tree over the rows of a table (key, parent, caption), in the look of the program's
// trees: 16-pixel serif Chinese font, book pictures for top nodes, page pictures below.
class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(QWidget* parent = nullptr);

    void fill(const QList<TreeRow>& rows);
    static qint64 keyOf(const QTreeWidgetItem* item);
    // The node at this place when every node is counted, children right after their parent.
    QTreeWidgetItem* nodeAt(int position) const;
    // Collapses the first two nodes and selects, and shows, the node at place 1: the first child
    // of the first top node. Null for a tree of fewer nodes.
    QTreeWidgetItem* selectSecondNode();
};

#pragma once

#include "tree_rows.h"

#include <QList>
#include <QTreeWidget>

// A read-only tree over the rows of a table (key, parent, caption), in the look of the program's
// trees: 16-pixel serif Chinese font on white, hot tracking, each caption as the node's hint.
class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    // Chapters: book pictures for top nodes, page pictures below. ByDepth: the picture of the
    // node's depth (0 to 3) from the tree pictures, and none on the selected node.
    enum class Icons { Chapters, ByDepth };
    explicit DataTree(Icons icons = Icons::Chapters, QWidget* parent = nullptr);

    void fill(const QList<TreeRow>& rows);
    static qint64 keyOf(const QTreeWidgetItem* item);
    // The node at this place when every node is counted, children right after their parent.
    QTreeWidgetItem* nodeAt(int position) const;
    // Collapses the first two nodes and selects, and shows, the node at place 1: the first child
    // of the first top node. Null for a tree of fewer nodes.
    QTreeWidgetItem* selectSecondNode();
    // Selects, and shows, the node of this key; null when there is none.
    QTreeWidgetItem* selectKey(qint64 key);

Q_SIGNALS:
    // The user chose a node: clicked it, or moved to it with the keyboard.
    void chosen(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void select(QTreeWidgetItem* node);
    Icons icons_;
};

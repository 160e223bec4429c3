#pragma once

#include "tree_rows.h"

#include <QList>
#include <QString>

namespace kv {
class Database;
}

// A node of a collection's tree: the chapter-tree node and the question kind of its section, as
// COLLECT_TREE keeps them (the kind as stored, which may be empty).
struct CollectionNode {
    TreeRow row;
    QString levelType;
};

// The tree of collection kind `functionType` (1 favourites, 2 notes, 3 wrong answers, 4 search
// results).
QList<CollectionNode> CollectionTreeRows(kv::Database& db, int functionType);

// What opening an empty collection says; nothing for the wrong-answer book.
QString EmptyCollectionMessage(int functionType);

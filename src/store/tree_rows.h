#pragma once

#include <QString>

// A node of a tree shown from a table: its key, its parent's key (a parent that is no key of the
// table, such as -1, makes it a top node) and its caption.
struct TreeRow {
    qint64 key = 0;
    qint64 parent = -1;
    QString caption;
};

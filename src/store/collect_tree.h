#pragma once

#include <QSet>
#include <QtGlobal>

namespace kv {
class Database;
}

// The chapter-tree nodes under which a collection's questions are shown (COLLECT_TREE), one set
// per collection kind. Every addition to a collection files the question's section, its chapter
// and the chapter's top node, each unless present; walking up stops at the first node present.
void AddToCollectTree(kv::Database& db, int functionType, qint64 sectionId);

// Files the sections of a collection being filled anew (after ClearCollection), each once: what
// was filed during this filling needs no look-up in the tree again.
class CollectTreeFiler {
public:
    CollectTreeFiler(kv::Database& db, int functionType) : db_(db), functionType_(functionType) {}
    void file(qint64 sectionId) {
        if (!filed_.contains(sectionId)) {
            filed_.insert(sectionId);
            AddToCollectTree(db_, functionType_, sectionId);
        }
    }

private:
    kv::Database& db_;
    int functionType_;
    QSet<qint64> filed_;
};

// Empties a collection that is made anew each time (search results, today's review): its tree
// nodes and its questions.
void ClearCollection(kv::Database& db, int functionType);

// After favourites were removed: drops the section's node when no favourite is filed under it,
// then each ancestor that no longer holds a node, at most three levels up.
void PruneFavouriteTree(kv::Database& db, qint64 sectionId);

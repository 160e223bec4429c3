#pragma once

#include <QList>
#include <QString>

namespace kv {
class Database;
}

// One row of the section list: a section of the chosen chapter, labelled "第n章" by its place.
struct SectionRow {
    qint64 treeId = 0;
    QString title;
    qint64 kind = 0;
    qint64 count = 0;  // the highest question number; 0 for kinds without questions
    QString chapters;
    qint64 order = 0;
};

// The chapter tree: top nodes and their chapters, in display order.
struct TreeRow;
QList<TreeRow> ChapterTreeRows(kv::Database& db);

// Refills the section list (tbl_temp_threetree) with the sections under `nodeId`, numbered from 1
// in display order, in one transaction: a failure leaves the previous list as it was.
void RebuildSectionList(kv::Database& db, qint64 nodeId);
QList<SectionRow> SectionListRows(kv::Database& db);

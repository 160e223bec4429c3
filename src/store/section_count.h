#pragma once

#include <QString>
#include <QStringList>

// The statement that counts a section's questions by kind, to be followed by the section's
// TREE_ID: the highest question number (written-answer sections: among questions, not groups).
// Empty for kinds without questions of their own.
QString SectionCountStatement(qint64 kind);

// The same for every section of a kind at once: the sum of their highest question numbers.
QString KindCountStatement(qint64 kind);

// Every section's count at once, whatever its kind: rows of its TREE_ID and its count.
QString AllSectionCountsStatement();

// The level table of every kind of section, in kind order: where a question id is found.
QStringList LevelTables();

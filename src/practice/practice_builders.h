#pragma once

#include <QString>

#include <optional>

namespace kv {
class Database;
}

// The practice window's pages: every question of one section, a heading naming the question type,
// each question anchored by its number (point_ + LEVEL_CODE) for the navigator, and every answer
// control reporting to the window through "http://stat" + number + "_" + id.
namespace practice {

// Each builder returns the page body of section `treeId`, or nothing when `sectionKind` is not
// its kind.
std::optional<QString> Single_Multi_Problem(kv::Database& db, int sectionKind,
                                            qint64 treeId);                            // 1, 2
std::optional<QString> CaseAnalyse(kv::Database& db, int sectionKind, qint64 treeId);  // 3
std::optional<QString> Subjective(kv::Database& db, int sectionKind, qint64 treeId);   // 6
std::optional<QString> B_Radio(kv::Database& db, int sectionKind, qint64 treeId);      // 8
std::optional<QString> English_new(kv::Database& db, int sectionKind, qint64 treeId);  // 9
std::optional<QString> MixedPaper(kv::Database& db, int sectionKind, qint64 treeId);   // 4

// The builder of the section's kind; nothing for kinds without questions.
std::optional<QString> PracticePageBody(kv::Database& db, int sectionKind, qint64 treeId);

}  // namespace practice

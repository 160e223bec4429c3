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
std::optional<QString> ChoicePage(kv::Database& db, int sectionKind,
                                  qint64 treeId);                                         // 1, 2
std::optional<QString> CasePage(kv::Database& db, int sectionKind, qint64 treeId);        // 3
std::optional<QString> SubjectivePage(kv::Database& db, int sectionKind, qint64 treeId);  // 6
std::optional<QString> MatchingPage(kv::Database& db, int sectionKind, qint64 treeId);    // 8
std::optional<QString> EnglishPage(kv::Database& db, int sectionKind, qint64 treeId);     // 9
std::optional<QString> MixedPaperPage(kv::Database& db, int sectionKind, qint64 treeId);  // 4

// The builder of the section's kind; nothing for kinds without questions.
std::optional<QString> PracticePageBody(kv::Database& db, int sectionKind, qint64 treeId);

}  // namespace practice

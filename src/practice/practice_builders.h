#pragma once

#include <QByteArray>

#include <optional>

namespace kv {
class Database;
}

// The practice window's pages: every question of one section, a heading naming the question type,
// each question anchored by its number (point_ + LEVEL_CODE) for the navigator, and every answer
// control reporting to the window through "http://stat" + number + "_" + id.
namespace practice {

// Each builder returns the page body (UTF-8) of section `treeId`, or nothing when `sectionKind` is
// not its kind.
std::optional<QByteArray> ChoicePage(kv::Database& db, int sectionKind,
                                     qint64 treeId);                                         // 1, 2
std::optional<QByteArray> CasePage(kv::Database& db, int sectionKind, qint64 treeId);        // 3
std::optional<QByteArray> SubjectivePage(kv::Database& db, int sectionKind, qint64 treeId);  // 6
std::optional<QByteArray> MatchingPage(kv::Database& db, int sectionKind, qint64 treeId);    // 8
std::optional<QByteArray> EnglishPage(kv::Database& db, int sectionKind, qint64 treeId);     // 9
std::optional<QByteArray> MixedPaperPage(kv::Database& db, int sectionKind, qint64 treeId);  // 4

// The builder of the section's kind; nothing for kinds without questions.
std::optional<QByteArray> PracticePageBody(kv::Database& db, int sectionKind, qint64 treeId);

}  // namespace practice

#pragma once

#include <QString>

#include <optional>

class BrowserView;
namespace kv {
class Database;
}

// The markup of questions: the pieces every question page is made of, and the builders of the
// collection pages (favourites, notes, wrong answers, search results) of one section.

// The action bar under a question: show answer, favourite, error report, note. Collection pages
// put three spaces after each button's class attribute, practice pages two.
enum class BarSpacing { Collection, Practice };
QString PublicFourButton(const QString& id, const QString& favouriteLabel,
                         const QString& notesLabel, BarSpacing spacing = BarSpacing::Collection);

// The first `count` letter entries of an answer drop-down, "<option value="A">A " onwards; the
// drop-down offers at most the 15 letters A to O.
QString LetterEntries(qint64 count);

// Whether an answer block shows the explanation: not when it contains "null" or is exactly "略".
bool ShowsExplanation(const QString& explanation);

// The labels of a question's favourite and note buttons, from the collections.
QString FavouriteLabel(kv::Database& db, qint64 levelId, int sectionKind);
QString NotesLabel(kv::Database& db, qint64 levelId, int sectionKind);

// Collection page builders: the body for the questions of section `treeId` (of kind `sectionKind`)
// in collection `functionType`. A builder given a section of another kind returns nothing and
// loads nothing; otherwise the body is also loaded into `view` when one is given.
std::optional<QString> Single_Multi_Problem_Common(kv::Database& db, int sectionKind, qint64 treeId,
                                                   int functionType, BrowserView* view = nullptr);
std::optional<QString> CaseAnalyse_common(kv::Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view = nullptr);
std::optional<QString> CaseAnalyse_read(kv::Database& db, int sectionKind, qint64 treeId,
                                        int functionType, BrowserView* view = nullptr);
std::optional<QString> B_Radio(kv::Database& db, int sectionKind, qint64 treeId, int functionType,
                               BrowserView* view = nullptr);
std::optional<QString> English_new(kv::Database& db, int sectionKind, qint64 treeId,
                                   int functionType, BrowserView* view = nullptr);
// Search results of English sections; does not check the section kind.
std::optional<QString> English_new_search(kv::Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view = nullptr);

// The collection builder for a section kind and collection kind (search results read cases and
// English passages whole); nothing for kinds without one (mixed papers, written answers).
std::optional<QString> CollectionPageBody(kv::Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view = nullptr);

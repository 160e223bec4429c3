#pragma once

#include "markup_pieces.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QSet>
#include <QVariant>

#include <optional>

class BrowserView;
namespace kv {
class Database;
class Query;
}  // namespace kv

// The collection pages (favourites, notes, wrong answers, search results) of one section, and
// the button labels every question page computes.

// Which questions of a section kind are among the favourites and which have notes: read once a
// page, for the labels of every question's favourite and note buttons.
class CollectedMarks {
public:
    CollectedMarks(kv::Database& db, int sectionKind);
    QByteArrayView favouriteLabel(qint64 levelId) const;
    QByteArrayView notesLabel(qint64 levelId) const;

private:
    QSet<qint64> favourites_;
    QSet<qint64> notes_;
};
// The action bar of a question, labelled from the collections.
void AppendActionBar(PageText& out, const CollectedMarks& marks, qint64 levelId,
                     BarSpacing spacing);

// The statement that reads a question's options from `optionTable`: a page takes it once and
// hands it to AppendOptions for each of its questions.
kv::Query& OptionsStatement(kv::Database& db, QLatin1StringView optionTable);
// A question's options, read by `options` (from OptionsStatement), in letter order: their lines
// are appended when a choice is given (answering reports through `stat` when given); the right
// letters come back.
struct OptionRows {
    QByteArray rightLetters;
    bool any = false;  // whether the question has option rows at all
};
OptionRows AppendOptions(PageText& out, kv::Query& options, qint64 levelId,
                         std::optional<Choice> choice,
                         const std::optional<StatLink>& stat = std::nullopt, bool wideGap = false);

// A matching question (row `q`), or an English item numbered `n`, followed by its action bar and
// its answer block. On practice pages its answer is also reported to the window.
void AppendMatchingEntry(PageText& out, const CollectedMarks& marks, const kv::Query& q,
                         QByteArrayView letters, AnswerForm form, BarSpacing page);
void AppendEnglishEntry(PageText& out, const CollectedMarks& marks, const kv::Query& item,
                        QByteArrayView n, BarSpacing page);

// The name of a question type, for the headings of practice pages; empty when unknown.
QByteArray SubjectTitle(kv::Database& db, const QVariant& configId);

// Collection page builders: the body for the questions of section `treeId` (of kind `sectionKind`)
// in collection `functionType`. A builder given a section of another kind returns nothing and
// loads nothing; otherwise the body (UTF-8) is also loaded into `view` when one is given.
std::optional<QByteArray> ChoiceCollectionPage(kv::Database& db, int sectionKind, qint64 treeId,
                                               int functionType, BrowserView* view = nullptr);
std::optional<QByteArray> CaseCollectionPage(kv::Database& db, int sectionKind, qint64 treeId,
                                             int functionType, BrowserView* view = nullptr);
std::optional<QByteArray> CaseReadingCollectionPage(kv::Database& db, int sectionKind,
                                                    qint64 treeId, int functionType,
                                                    BrowserView* view = nullptr);
std::optional<QByteArray> MatchingCollectionPage(kv::Database& db, int sectionKind, qint64 treeId,
                                                 int functionType, BrowserView* view = nullptr);
std::optional<QByteArray> EnglishCollectionPage(kv::Database& db, int sectionKind, qint64 treeId,
                                                int functionType, BrowserView* view = nullptr);
// Mixed past papers: single and multiple choice questions, and groups with their questions, each
// by the row's own kind.
std::optional<QByteArray> MixedPaperCollectionPage(kv::Database& db, int sectionKind, qint64 treeId,
                                                   int functionType, BrowserView* view = nullptr);
// Search results of English sections; does not check the section kind.
std::optional<QByteArray> EnglishSearchPage(kv::Database& db, int sectionKind, qint64 treeId,
                                            int functionType, BrowserView* view = nullptr);

// The collection builder for a section kind and collection kind (search results read cases and
// English passages whole); nothing for kinds without one (written answers).
std::optional<QByteArray> CollectionPageBody(kv::Database& db, int sectionKind, qint64 treeId,
                                             int functionType, BrowserView* view = nullptr);

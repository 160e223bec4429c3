#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kv {
class Database;
class Query;
}  // namespace kv

struct SourceCtx;

// A fault in a bank source: where it is (file and line, or file and entry) and why.
class SourceError : public std::runtime_error {
public:
    SourceError(const QString& where, const QString& reason);
};

// Writes a question bank into an empty database that holds the creation script, from the
// source format of docs/bank-source.md: bank information, then chapters, then the syllabus.
// Ids, question numbers and default display orders are given here, in input order.
class BankBuilder {
public:
    explicit BankBuilder(kv::Database& db);
    ~BankBuilder();

    // `where` names the input (a file name) in error messages.
    void addBankInfo(const QJsonObject& bank, const QString& where);
    void addChapter(const QJsonObject& chapter, const QString& where);
    void addSyllabus(const QJsonObject& syllabus, const QString& where);

private:
    struct Level;
    class Inserts;

    void addSection(const QJsonObject& section, int chapterId, int subjectId, int position,
                    const SourceCtx& ctx);
    void addChoiceQuestion(int kind, int table, const QJsonObject& q, const Level& base,
                           int optionsAllowed, const SourceCtx& ctx);
    void addCaseGroups(int table, const QJsonObject& section, const Level& base,
                       const SourceCtx& ctx);
    void addStemGroup(int kind, int table, const QJsonObject& group, Level stem, int maxRight,
                      const SourceCtx& ctx);
    void addMatchingGroup(int table, const QJsonObject& group, Level base, const SourceCtx& ctx);
    void addEnglish(const QJsonObject& section, const Level& base, const SourceCtx& ctx);
    void addMixed(const QJsonObject& section, const Level& base, const SourceCtx& ctx);
    int configFor(const QJsonObject& entry, int kind, int inherited, const SourceCtx& ctx) const;
    void addOutlineNodes(const QJsonArray& nodes, int parent, const SourceCtx& ctx);

    kv::Database& db_;
    std::unique_ptr<Inserts> ins_;
    QHash<QString, int> subjectIds_;  // subject key -> top node id
    QHash<int, int> childCount_;      // tree node -> children so far
    QHash<int, int> defaultConfig_;   // question kind -> config id
    QHash<int, bool> configs_;        // known config ids
    int nextTreeId_ = 1;
    int nextOutlineId_ = 1;
    int code_ = 0;  // running question number within the current section
};

// Builds OUT from the source folder DIR: all of it, or nothing (the file appears only when
// complete). Throws SourceError for a faulty source and kv::DbError for a database fault.
void BuildBankFromSource(const QString& sourceDir, const QString& outPath);

// Writes a new bank to OUT through `fill`, inside one transaction; the file appears only when
// complete and replaces an older one in one step. On failure nothing is left behind.
void WriteBankAtomically(const QString& outPath,
                         const std::function<void(kv::Database&, BankBuilder&)>& fill);

// Creates an empty encrypted bank at path (a file that must not exist) with the creation script.
void CreateEmptyBank(kv::Database& db, const QString& path);

#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <unordered_map>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

// A database failure; the message is meant for the user and names the file or statement.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The file is no bank at all (a folder, an empty file, not a database or one with another key),
// as opposed to a bank that could not be opened now (kept busy by another process, unreadable).
class NotABankError : public DbError {
public:
    using DbError::DbError;
};

class Database;

// One prepared statement: bind parameters, then walk its rows with next() or run it with exec().
// Fields are read by column name without regard to case, as the bank spells some columns
// in several cases.
class Query {
public:
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    // Binds parameter 1, 2, ... in order. An invalid QVariant binds NULL.
    Query& bind(int index, const QVariant& value);
    Query& bindAll(std::initializer_list<QVariant> values);

    // Steps to the next row; false at the end.
    bool next();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void exec();
    // Rewinds the statement and clears its parameters, so that it can run again.
    void reset();

    int columnCount() const;
    // Columns by name, whatever its case; looked up without building any string.
    int columnIndex(QAnyStringView name) const;  // -1 when there is no such column
    QVariant value(int column) const;
    QVariant value(QAnyStringView name) const;
    QString text(QAnyStringView name) const;
    // The same text as UTF-8 without converting it: SQLite's own bytes, valid until the statement
    // steps on (a copy of them when the value is a floating-point number).
    QByteArray utf8(QAnyStringView name) const { return utf8At(requireColumn(name)); }
    qint64 integer(QAnyStringView name) const { return integerAt(requireColumn(name)); }  // NULL: 0
    bool isNull(QAnyStringView name) const;
    // Columns named by a string literal, as page builders read them row after row, are looked up
    // once a statement.
    template <std::size_t N>
    QByteArray utf8(const char (&name)[N]) const {
        return utf8At(literalColumn(name));
    }
    template <std::size_t N>
    qint64 integer(const char (&name)[N]) const {
        return integerAt(literalColumn(name));
    }

private:
    friend class Database;
    Query(Database& db, const QString& sql);
    [[noreturn]] void fail(int rc) const;
    int requireColumn(QAnyStringView name) const;
    QString columnText(int column) const;  // a TEXT value, decoded from UTF-8
    QByteArray utf8At(int column) const;
    qint64 integerAt(int column) const;
    int literalColumn(const char* name) const;

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    QVector<QByteArray> names_;  // as SQLite gives them: ASCII in every statement of ours
    mutable QVector<std::pair<const char*, int>> literalColumns_;  // by the literal's address
};

// The one connection to an encrypted bank file.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing bank with the key. Never creates a file: a missing, empty, unencrypted,
    // foreign or wrongly keyed file, and a bank that could not take writes (a read-only file, a
    // folder where the journal cannot be created), throws a DbError naming the file and the reason;
    // a NotABankError where the file is no bank at all. Waits for another process's transaction.
    void open(const QString& path, const QByteArray& key);
    // Creates a new, empty encrypted file; throws if the file already exists.
    void create(const QString& path, const QByteArray& key);
    void close();
    // Closes and opens the same file again with the same key (a restore swaps the file in between).
    void reopen();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }

    Query prepare(const QString& sql);
    // A statement prepared once and kept while the connection is open, rewound and unbound for
    // each use: for what a page build runs once a question. Not re-entrant: finish with it before
    // asking for it again.
    Query& reusable(const QString& sql);
    // Runs one or more statements without parameters.
    void exec(const QString& sql);
    // Runs one statement with bound parameters.
    void execute(const QString& sql, std::initializer_list<QVariant> params = {});
    // Whether the bank holds a table of that name, whatever its case: banks written by older
    // programs lack the program's own tables.
    bool hasTable(const QString& name);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> params = {});

    sqlite3* handle() const { return db_; }

private:
    void openFile(const QString& path, const QByteArray& key, bool create);
    void requireOpen() const;

    sqlite3* db_ = nullptr;
    QString path_;
    QByteArray key_;
    std::unordered_map<QString, std::unique_ptr<Query>> reusable_;
};

// A write transaction that commits on commit() and rolls back when it leaves scope without one,
// so an error thrown half-way leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace kv

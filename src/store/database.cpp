/*
 * Wraps one SQLite connection to an encrypted bank and the statements run on it. Database opens or
 * creates the file, checks it before keeping the handle, and hands out Query objects: one-off ones
 * from prepare() and cached ones from reusable(). A Query owns a prepared statement. It binds
 * QVariants, steps through rows, and reads columns by name while ignoring ASCII case. Transaction
 * brackets writes between BEGIN IMMEDIATE and COMMIT, and rolls back in its destructor. close()
 * drops the cached statements before the connection. Every failure becomes a DbError whose message
 * is meant for the user.
 */
#include "database.h"
#include "logging.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace kv {

namespace {

// How long a statement waits for another process's transaction on the bank before it fails.
constexpr int kBusyWaitMs = 2000;

// Every open failure names the file in the platform's separators, with the reason after a colon.
QString openError(const QString& path, const QString& reason) {
    return QStringLiteral("无法打开题库文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
}

// Compares the first 16 bytes with SQLite's plain-file header, whose 15 letters plus the literal's
// terminating NUL make 16. An encrypted file's first bytes differ, so a match means an unencrypted
// database. An unopenable or shorter file gives false.
bool hasPlainSqliteHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

// Why an opened bank cannot take the user's writes, or an empty text when it can. SQLite quietly
// opens a read-only file read-only and needs to create its journal beside the file; either fault
// would otherwise surface only at the first favourite or note.
QString writeProblem(sqlite3* handle, const QString& path) {
    const QString consequence = QStringLiteral("收藏、笔记和考试记录将无法保存");
    // sqlite3_db_readonly gives 1 only for a read-only main database; -1 (no such database) is not
    // taken as read-only.
    if (sqlite3_db_readonly(handle, "main") == 1)
        return QStringLiteral("文件是只读的，%1").arg(consequence);
    const QString folder = QFileInfo(path).absolutePath();
    // access() checks the folder for the process's real user; a writable file in an unwritable
    // folder still fails here.
    if (access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("所在文件夹“%1”不可写入（保存时要在其中建立临时文件），%2")
            .arg(QDir::toNativeSeparators(folder), consequence);
    return {};
}

// Doubling each single quote keeps the whole key inside one SQL string literal: a key it's becomes
// 'it''s'.
QByteArray keyPragma(const QByteArray& key) {
    QByteArray quoted = key;
    quoted.replace('\'', "''");
    return "PRAGMA key = '" + quoted + "';";
}

}  // namespace

// what() holds the message as UTF-8, which message() decodes back.
DbError::DbError(const QString& message) : std::runtime_error(message.toStdString()) {}

// ---- Database ----------------------------------------------------------------------------------

Database::~Database() {
    // close() finalizes the cached statements before releasing the connection.
    close();
}

void Database::open(const QString& path, const QByteArray& key) {
    openFile(path, key, false);
}

void Database::create(const QString& path, const QByteArray& key) {
    openFile(path, key, true);
}

void Database::openFile(const QString& path, const QByteArray& key, bool create) {
    // Any earlier connection and its cached statements go first, even when a check below then
    // throws, so a failed open leaves the object closed.
    close();
    const QFileInfo info(path);
    // The checks run in this order, so the message names the first reason found; create only
    // refuses an existing path.
    if (create) {
        if (info.exists())
            throw DbError(openError(path, QStringLiteral("文件已存在")));
    } else {
        if (!info.exists())
            throw DbError(openError(path, QStringLiteral("文件不存在")));
        if (info.isDir())
            throw NotABankError(openError(path, QStringLiteral("这是一个文件夹，不是题库文件")));
        if (!info.isReadable())
            throw DbError(openError(path, QStringLiteral("没有读取权限")));
        // SQLCipher would quietly treat an empty file as a new database.
        if (info.size() == 0)
            throw NotABankError(openError(path, QStringLiteral("文件为空，不是题库")));
    }

    // A connection is used by one thread only (the program's), so SQLite need not lock around
    // every call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // handle stays null only when SQLite could not allocate one; sqlite3_close accepts null, so
    // refuse can always close it.
    sqlite3* handle = nullptr;
    // refuse closes the half-opened handle before throwing, so no failure path keeps a connection;
    // path_ and key_ keep their earlier values.
    const auto refuse = [&](const QString& reason, bool notABank = false) {
        sqlite3_close(handle);
        if (notABank)
            throw NotABankError(openError(path, reason));
        throw DbError(openError(path, reason));
    };
    // On failure SQLite usually still returns a handle carrying the message; sqlite3_errstr(rc)
    // covers the case with none.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK)
        refuse(handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                      : QString::fromUtf8(sqlite3_errstr(rc)));
    // Before the first read: another process's commit must be waited for, not taken for a fault.
    sqlite3_busy_timeout(handle, kBusyWaitMs);
    // An empty key opens a plain database (the in-memory copy of the creation script).
    if (!key.isEmpty())
        rc = sqlite3_exec(handle, keyPragma(key).constData(), nullptr, nullptr, nullptr);
    // Reading the schema is the first moment the key is actually tried.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    // NOTADB means the bytes do not read as a database. The header check tells an unencrypted
    // database apart from a foreign file or a wrong key, for the message.
    if (rc == SQLITE_NOTADB)
        refuse(hasPlainSqliteHeader(path) ? QStringLiteral("这是未加密的数据库，不是本软件的题库")
                                          : QStringLiteral("文件不是题库，或题库的加密密钥不符"),
               /*notABank=*/true);
    // BUSY here means the 2000 ms wait ran out while another process held its lock.
    if (rc == SQLITE_BUSY)
        refuse(QStringLiteral("题库正被另一个程序使用，请稍后再试"));
    if (rc != SQLITE_OK)
        refuse(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Only an existing bank is checked for write access.
    if (!create) {
        const QString problem = writeProblem(handle, path);
        if (!problem.isEmpty())
            refuse(problem);
    }
    // The members are set only after every check has passed. A thrown open therefore leaves db_
    // null, and path_ and key_ still point reopen() at the last bank.
    db_ = handle;
    path_ = path;
    key_ = key;
}

void Database::close() {
    reusable_.clear();  // the statements go before their connection
    if (db_) {
        // sqlite3_close_v2 defers the real close while a statement is still unfinalized, such as a
        // Query a caller still holds.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::reopen() {
    if (path_.isEmpty())
        throw DbError(QStringLiteral("题库从未打开，无法重新连接"));
    // openFile takes its arguments by reference and assigns path_ and key_ from them; the copies
    // keep the arguments apart from those members.
    const QString path = path_;
    const QByteArray key = key_;
    open(path, key);
}

void Database::requireOpen() const {
    if (!db_)
        throw DbError(path_.isEmpty() ? QStringLiteral("题库未打开")
                                      : QStringLiteral("题库“%1”未打开").arg(path_));
}

Query Database::prepare(const QString& sql) {
    requireOpen();
    return Query(*this, sql);
}

// Cached by the exact SQL text, so two spellings of one statement are prepared twice. The
// reference stays valid until close() clears the map. The reset on each call rewinds and unbinds a
// statement its last user left mid-way.
Query& Database::reusable(const QString& sql) {
    requireOpen();
    auto it = reusable_.find(sql);
    if (it == reusable_.end())
        it = reusable_.emplace(sql, std::make_unique<Query>(prepare(sql))).first;
    it->second->reset();
    return *it->second;
}

void Database::exec(const QString& sql) {
    requireOpen();
    char* err = nullptr;
    // sqlite3_exec runs each statement in the text in turn and stops at the first error; those
    // before it stay done unless a transaction rolls them back.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // err is allocated by SQLite; its text is copied into message before sqlite3_free releases
        // it.
        const QString message = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(QStringLiteral("数据库错误：%1\n语句：%2").arg(message, sql));
    }
}

void Database::execute(const QString& sql, std::initializer_list<QVariant> params) {
    // The Query is a temporary; its destructor finalizes the statement once exec() has run it.
    prepare(sql).bindAll(params).exec();
}

// collate nocase matches the name whatever its case.
bool Database::hasTable(const QString& name) {
    return scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and "
                                 "name=? collate nocase"),
                  {name})
               .toInt() > 0;
}

QVariant Database::scalar(const QString& sql, std::initializer_list<QVariant> params) {
    Query q = prepare(sql);
    q.bindAll(params);
    // A NULL first column also gives an invalid QVariant, because value() maps NULL to QVariant(),
    // so a caller cannot tell it from no row.
    return q.next() ? q.value(0) : QVariant();
}

// ---- Query -------------------------------------------------------------------------------------

Query::Query(Database& db, const QString& sql) : db_(&db), sql_(sql) {
    // Passing the byte length spares SQLite a search for a terminator. The null tail pointer means
    // only the first statement in sql is prepared.
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // SQL holding only whitespace or comments prepares with SQLITE_OK but yields no statement.
    if (!stmt_)
        throw DbError(QStringLiteral("数据库错误：空语句\n语句：%1").arg(sql));
    // Column names are copied once, so later lookups by name never call into SQLite.
    const int n = sqlite3_column_count(stmt_);
    names_.reserve(n);
    for (int i = 0; i < n; ++i)
        names_.append(QByteArray(sqlite3_column_name(stmt_, i)));
}

// The source's statement becomes null, so its destructor finalizes nothing; sqlite3_finalize
// accepts null.
Query::Query(Query&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      sql_(std::move(other.sql_)),
      names_(std::move(other.names_)),
      literalColumns_(std::move(other.literalColumns_)) {}

Query& Query::operator=(Query&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized before the other's is taken over.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
        names_ = std::move(other.names_);
        literalColumns_ = std::move(other.literalColumns_);
    }
    return *this;
}

Query::~Query() {
    sqlite3_finalize(stmt_);
}

// The connection's last error message is preferred, with sqlite3_errstr(rc) when it is empty; each
// error carries the statement text.
void Query::fail(int rc) const {
    QString message = QString::fromUtf8(sqlite3_errmsg(db_->handle()));
    if (message.isEmpty())
        message = QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(QStringLiteral("数据库错误：%1\n语句：%2").arg(message, sql_));
}

Query& Query::bind(int index, const QVariant& v) {
    int rc = SQLITE_OK;
    // Both an invalid and a null QVariant bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        // Integer types and bool bind as 64-bit integers, so true becomes 1; any type not listed,
        // such as QDate, binds as its toString() text.
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc =
                    sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc =
                    sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Query& Query::bindAll(std::initializer_list<QVariant> values) {
    // SQLite numbers parameters from 1, so bindAll({a, b}) binds a to 1 and b to 2.
    int i = 1;
    for (const QVariant& v : values)
        bind(i++, v);
    return *this;
}

bool Query::next() {
    // Any result other than ROW or DONE throws through fail(), which never returns. That includes
    // BUSY once the wait has run out.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void Query::exec() {
    // Any rows are stepped through and discarded. The reset afterwards also clears the bindings,
    // so a rerun must bind them again.
    while (next()) {
    }
    reset();
}

void Query::reset() {
    // sqlite3_reset alone keeps bound values; sqlite3_clear_bindings sets each of them back to
    // NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Query::columnCount() const {
    return int(names_.size());
}

namespace {

// Only A to Z are folded; any other code unit, including non-ASCII letters, must match exactly.
char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// These overloads give one code unit for each encoding a QAnyStringView can hold. A byte is
// widened as unsigned, so values above 127 stay positive.
char16_t code(QChar c) {
    return c.unicode();
}
char16_t code(QLatin1Char c) {
    return c.unicode();
}
template <typename Byte>
char16_t code(Byte c) {
    return char16_t(static_cast<unsigned char>(c));
}

// Column names are compared as SQLite does, ignoring the case of ASCII letters only; that needs
// no Unicode case tables, and the pages read columns by name many times a question.
template <typename View>
bool sameName(const QByteArray& column, View name) {
    // Sizes count each side's own units, which agree for ASCII names.
    if (column.size() != name.size())
        return false;
    for (qsizetype i = 0; i < column.size(); ++i)
        if (lowerAscii(code(column[i])) != lowerAscii(code(name[i])))
            return false;
    return true;
}

}  // namespace

int Query::columnIndex(QAnyStringView name) const {
    // visit calls the lambda with the view in its actual encoding, so the name is never converted;
    // when two columns share a name, the first wins.
    return name.visit([this](auto view) {
        for (int i = 0; i < names_.size(); ++i)
            if (sameName(names_[i], view))
                return i;
        return -1;
    });
}

int Query::requireColumn(QAnyStringView name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(
            QStringLiteral("数据库错误：结果中没有字段 %1\n语句：%2").arg(name.toString(), sql_));
    return i;
}

// The cache is keyed by the literal's address, so the literal at one call site is found again on
// every row. An equal text at another address is looked up anew and added beside it.
int Query::literalColumn(const char* name) const {
    for (const auto& [literal, column] : literalColumns_)
        if (literal == name)
            return column;
    const int column = requireColumn(QLatin1StringView(name));
    // Only columns that were found are cached; a missing one throws on every call.
    literalColumns_.append({name, column});
    return column;
}

QVariant Query::value(int column) const {
    // INTEGER becomes qint64, REAL becomes double, NULL becomes an invalid QVariant, BLOB becomes
    // QByteArray, and TEXT becomes QString.
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
            // The byte count is read after the blob pointer, the order SQLite asks for.
            return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
        }
        default:
            return QVariant(columnText(column));
    }
}

QString Query::columnText(int column) const {
    // For NULL, SQLite gives a null pointer and 0 bytes, which decode to an empty QString.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QVariant Query::value(QAnyStringView name) const {
    return value(requireColumn(name));
}

QString Query::text(QAnyStringView name) const {
    const int column = requireColumn(name);
    // Text and whole numbers straight from SQLite; other types read as their value would show.
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_TEXT:
            return columnText(column);
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(stmt_, column));
        default:
            return value(column).toString();
    }
}

QByteArray Query::utf8At(int column) const {
    // SQLite writes whole numbers as text() does; a real number is written as Qt writes it.
    if (sqlite3_column_type(stmt_, column) == SQLITE_FLOAT)
        return value(column).toString().toUtf8();
    // fromRawData copies nothing: the result points into SQLite's buffer, which the next step,
    // reset or finalize invalidates. A NULL column gives an empty array.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArray::fromRawData(data, data ? sqlite3_column_bytes(stmt_, column) : 0);
}

qint64 Query::integerAt(int column) const {
    // Any other storage class converts through QVariant: NULL reads as 0, text "12" as 12, and
    // text that is no number as 0.
    if (sqlite3_column_type(stmt_, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(stmt_, column);
    return value(column).toLongLong();
}

bool Query::isNull(QAnyStringView name) const {
    return sqlite3_column_type(stmt_, requireColumn(name)) == SQLITE_NULL;
}

// ---- Transaction -------------------------------------------------------------------------------

// Every transaction of ours writes, so it takes the write lock at once: begun as a reader, it
// could not wait for another process's write (SQLite fails at once there rather than risk a
// deadlock).
Transaction::Transaction(Database& db) : db_(db) {
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    // open_ is cleared only by a successful commit(). ROLLBACK's result is ignored, and the
    // rollback is skipped once the connection has been closed.
    if (open_ && db_.isOpen()) {
        qCDebug(lcStore) << "transaction rolled back on" << db_.path();
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    // open_ is cleared only after COMMIT succeeds, so a failing COMMIT still leaves the rollback
    // to the destructor.
    db_.exec(QStringLiteral("COMMIT"));
    open_ = false;
}

}  // namespace kv

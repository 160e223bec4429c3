#include "feedback_remote.h"

#include "library_functions.h"

#include <sql.h>
#include <sqlext.h>

#include <QStringList>

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

// Every wait on the server is bounded, so a send never holds its worker for long: the login (which
// also ends the wait on a server that accepts and never answers), the connection's other
// requests, and each statement.
constexpr SQLULEN kLoginTimeoutSeconds = 5;
constexpr SQLULEN kConnectionTimeoutSeconds = 10;
constexpr SQLULEN kQueryTimeoutSeconds = 10;

constexpr char16_t kCount[] =
    u"select count(*) from TBL_ERROR_FEEDBACK where LEVEL_ID=? and LEVEL_TYPE=?";
// Both statements take the report's sixteen values in this order; the update then finds its row
// by the last two again.
constexpr char16_t kUpdate[] =
    u"update TBL_ERROR_FEEDBACK set lei=?, xueke=?, first_Row1=?, image_not_show=?, "
    u"not_in_outline=?, not_in_subject=?, old_problem=?, error_word=?, train_not_stem=?, "
    u"train_not_image=?, train_not_answer=?, train_error_word=?, repeat_problem=?, "
    u"FEEDBACK_CONTENT=?, LEVEL_ID=?, LEVEL_TYPE=? where LEVEL_ID=? and LEVEL_TYPE=?";
constexpr char16_t kInsert[] =
    u"insert into TBL_ERROR_FEEDBACK (lei,xueke,first_Row1,image_not_show,not_in_outline , "
    u"not_in_subject ,old_problem ,error_word , train_not_stem , train_not_image "
    u",train_not_answer,train_error_word , repeat_problem , FEEDBACK_CONTENT ,LEVEL_ID,LEVEL_TYPE) "
    u"values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");
static_assert(sizeof(SQLINTEGER) == sizeof(int));

// The ODBC calls take text as mutable UTF-16 they only read.
SQLWCHAR* Wide(const char16_t* text) {
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text));
}
SQLWCHAR* Wide(const QString& text) {
    return Wide(reinterpret_cast<const char16_t*>(text.utf16()));
}

// A failed step, with the driver's own account of it.
struct Failure {
    QString reason;
};

// The calls of the ODBC driver manager a send makes, bound at the first send.
struct Odbc {
    decltype(SQLAllocHandle)* AllocHandle = nullptr;
    decltype(SQLFreeHandle)* FreeHandle = nullptr;
    decltype(SQLGetDiagRecW)* GetDiagRecW = nullptr;
    decltype(SQLSetEnvAttr)* SetEnvAttr = nullptr;
    decltype(SQLSetConnectAttrW)* SetConnectAttrW = nullptr;
    decltype(SQLSetStmtAttrW)* SetStmtAttrW = nullptr;
    decltype(SQLDriverConnect)* DriverConnect = nullptr;
    decltype(SQLDisconnect)* Disconnect = nullptr;
    decltype(SQLFreeStmt)* FreeStmt = nullptr;
    decltype(SQLBindParameter)* BindParameter = nullptr;
    decltype(SQLExecDirectW)* ExecDirectW = nullptr;
    decltype(SQLFetch)* Fetch = nullptr;
    decltype(SQLGetData)* GetData = nullptr;
    decltype(SQLCloseCursor)* CloseCursor = nullptr;
    QString failure;  // why the driver manager cannot be used, or empty
};

const Odbc& DriverManager() {
    static const Odbc odbc = [] {
        Odbc calls;
        LibraryFunctions library(QStringLiteral("odbc"), 2);
        const bool bound = library.bind(calls.AllocHandle, "SQLAllocHandle") &&
                           library.bind(calls.FreeHandle, "SQLFreeHandle") &&
                           library.bind(calls.GetDiagRecW, "SQLGetDiagRecW") &&
                           library.bind(calls.SetEnvAttr, "SQLSetEnvAttr") &&
                           library.bind(calls.SetConnectAttrW, "SQLSetConnectAttrW") &&
                           library.bind(calls.SetStmtAttrW, "SQLSetStmtAttrW") &&
                           library.bind(calls.DriverConnect, "SQLDriverConnect") &&
                           library.bind(calls.Disconnect, "SQLDisconnect") &&
                           library.bind(calls.FreeStmt, "SQLFreeStmt") &&
                           library.bind(calls.BindParameter, "SQLBindParameter") &&
                           library.bind(calls.ExecDirectW, "SQLExecDirectW") &&
                           library.bind(calls.Fetch, "SQLFetch") &&
                           library.bind(calls.GetData, "SQLGetData") &&
                           library.bind(calls.CloseCursor, "SQLCloseCursor");
        if (!bound)
            calls.failure = library.failure();
        return calls;
    }();
    return odbc;
}

QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QStringList records;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(DriverManager().GetDiagRecW(type, handle, record, state, &native,
                                                       message, SQL_MAX_MESSAGE_LENGTH, &length)))
            break;
        records << QString::fromUtf16(reinterpret_cast<const char16_t*>(state)) +
                       QStringLiteral(": ") +
                       QString::fromUtf16(reinterpret_cast<const char16_t*>(message),
                                          std::min<qsizetype>(length, SQL_MAX_MESSAGE_LENGTH - 1))
                           .trimmed();
    }
    return records.join(u'\n');
}

void Check(SQLRETURN result, SQLSMALLINT type, SQLHANDLE handle, const char* step) {
    if (SQL_SUCCEEDED(result))
        return;
    const QString diagnostics = Diagnostics(type, handle);
    throw Failure{
        QLatin1String(step) + QStringLiteral(": ") +
        (diagnostics.isEmpty() ? QStringLiteral("ODBC result %1").arg(result) : diagnostics)};
}

// One ODBC handle, freed when it leaves the scope; a failed allocation is reported with the
// parent's diagnostics.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLSMALLINT parentType, SQLHANDLE parent, const char* step)
        : type_(type) {
        Check(DriverManager().AllocHandle(type, parent, &handle_), parentType, parent, step);
    }
    ~Handle() { DriverManager().FreeHandle(type_, handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE get() const { return handle_; }
    void check(SQLRETURN result, const char* step) const { Check(result, type_, handle_, step); }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The driver manager (unixODBC 2.3) looks data sources and drivers up, and loads drivers,
// through process-wide state of its own: a configuration mode that the look-up of a data source
// switches without a lock (2.3.11 has none; later versions add one), the cached paths of its INI
// files, and a library loader it notes is not safe against loads in other threads. Its default
// threading level holds one lock over every call, but an installation may lower that level (the
// FreeTDS guide advises it for speed). So connects, and the disconnects that may unload a driver,
// take turns here whatever the set-up; the statements of connections already made do not.
std::mutex& DriverManagerTurn() {
    static std::mutex turn;
    return turn;
}

// The one ODBC environment of the process, made at the first send and kept to the end, so that
// sends on several threads share the driver manager's state instead of each making and freeing
// its own.
SQLHENV Environment() {
    static const SQLHENV environment = [] {
        SQLHENV made = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(DriverManager().AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &made)))
            throw Failure{QStringLiteral("allocate an ODBC environment: no memory")};
        Check(DriverManager().SetEnvAttr(made, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, made, "choose ODBC 3");
        return made;
    }();
    return environment;
}

// An open connection, disconnected when it leaves the scope, before its handle is freed.
class Session {
public:
    Session(const Handle& connection, QByteArray connectionText) : connection_(connection) {
        const std::lock_guard turn(DriverManagerTurn());
        connection_.check(
            DriverManager().DriverConnect(connection_.get(), nullptr,
                                          reinterpret_cast<SQLCHAR*>(connectionText.data()),
                                          SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
            "connect");
    }
    ~Session() {
        const std::lock_guard turn(DriverManagerTurn());
        DriverManager().Disconnect(connection_.get());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    const Handle& connection_;
};

// Binds values to a statement's markers in order. The values are read at execution, so they and
// this object must outlive it.
class Parameters {
public:
    explicit Parameters(const Handle& statement) : statement_(statement) {
        statement_.check(DriverManager().FreeStmt(statement_.get(), SQL_RESET_PARAMS),
                         "reset parameters");
    }

    void text(const QString& value) {
        lengths_.push_back(value.size() * SQLLEN{sizeof(SQLWCHAR)});
        bind(SQL_C_WCHAR, SQL_WVARCHAR, std::max<SQLULEN>(value.size(), 1), Wide(value));
    }
    void integer(const int& value) {
        lengths_.push_back(0);
        bind(SQL_C_SLONG, SQL_INTEGER, 0, const_cast<int*>(&value));
    }
    void bigint(const qint64& value) {
        lengths_.push_back(0);
        bind(SQL_C_SBIGINT, SQL_BIGINT, 0, const_cast<qint64*>(&value));
    }

private:
    void bind(SQLSMALLINT valueType, SQLSMALLINT parameterType, SQLULEN columnSize,
              SQLPOINTER value) {
        statement_.check(
            DriverManager().BindParameter(statement_.get(), next_++, SQL_PARAM_INPUT, valueType,
                                          parameterType, columnSize, 0, value, 0, &lengths_.back()),
            "bind a value");
    }

    const Handle& statement_;
    SQLUSMALLINT next_ = 1;
    std::deque<SQLLEN> lengths_;  // a deque keeps each length where the driver was told it is
};

void BindKey(Parameters& parameters, const FeedbackReport& report) {
    parameters.bigint(report.questionId);
    parameters.integer(report.sectionKind);
}

void BindReport(Parameters& parameters, const FeedbackReport& report) {
    parameters.text(report.category);
    parameters.text(report.subjectTitle);
    parameters.text(report.lastSectionTitle);
    for (const int& flag : report.flags)
        parameters.integer(flag);
    parameters.text(report.note);
    BindKey(parameters, report);
}

void Execute(const Handle& statement, const char16_t* sql, const char* step) {
    statement.check(DriverManager().ExecDirectW(statement.get(), Wide(sql), SQL_NTS), step);
}

qint64 CountRows(const Handle& statement, const FeedbackReport& report) {
    Parameters parameters(statement);
    BindKey(parameters, report);
    Execute(statement, kCount, "count the question's rows");
    statement.check(DriverManager().Fetch(statement.get()), "read the count");
    SQLBIGINT count = 0;
    SQLLEN indicator = 0;
    statement.check(DriverManager().GetData(statement.get(), 1, SQL_C_SBIGINT, &count, sizeof count,
                                            &indicator),
                    "read the count");
    statement.check(DriverManager().CloseCursor(statement.get()), "close the count");
    return count;
}

void Send(const QString& connectionText, const FeedbackReport& report) {
    const Handle connection(SQL_HANDLE_DBC, SQL_HANDLE_ENV, Environment(), "allocate a connection");
    connection.check(
        DriverManager().SetConnectAttrW(connection.get(), SQL_ATTR_LOGIN_TIMEOUT,
                                        reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0),
        "set the login time-out");
    // Not every driver knows this one; one that refuses it is still bounded by the other two.
    DriverManager().SetConnectAttrW(connection.get(), SQL_ATTR_CONNECTION_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(kConnectionTimeoutSeconds), 0);
    // The driver manager opens file data sources (FILEDSN=) only through the narrow call; the
    // statements and their values still go through the wide ones.
    const Session session(connection, connectionText.toUtf8());
    const Handle statement(SQL_HANDLE_STMT, SQL_HANDLE_DBC, connection.get(),
                           "allocate a statement");
    statement.check(
        DriverManager().SetStmtAttrW(statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                                     reinterpret_cast<SQLPOINTER>(kQueryTimeoutSeconds), 0),
        "set the query time-out");

    const bool replace = CountRows(statement, report) == 1;
    Parameters parameters(statement);
    BindReport(parameters, report);
    if (replace) {
        BindKey(parameters, report);
        Execute(statement, kUpdate, "replace the question's row");
    } else {
        Execute(statement, kInsert, "add the question's row");
    }
}

}  // namespace

QString SendFeedback(const QString& connection, const FeedbackReport& report) {
    // A value without '=' names a data source of the machine's ODBC set-up.
    const QString connectionText =
        connection.contains(u'=') ? connection : QStringLiteral("DSN=") + connection;
    if (const QString& failure = DriverManager().failure; !failure.isEmpty())
        return failure;
    try {
        Send(connectionText, report);
    } catch (const Failure& failure) {
        return failure.reason;
    }
    return {};
}

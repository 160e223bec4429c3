/*
 * Supplies loopback socket helpers and a throwaway PostgreSQL cluster for tests. The constructor
 * picks the highest-numbered server install, runs initdb into the temporary folder, appends port
 * and socket settings to the config, rewrites the access rules and starts the server with pg_ctl.
 * Every server program goes through run(), which under root switches to the postgres account.
 * Setup errors throw through Fail(), while psql and the destructor's stop report failures as test
 * expectations.
 */
#include "postgres_server.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Throwing lets a constructor abort; a gtest ASSERT only returns from a void function.
[[noreturn]] void Fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// The server programs of the newest PostgreSQL installed the Debian way.
QString NewestServerPrograms() {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    int newest = 0;
    // Non-numeric names give toInt() 0 and never win; folders 13, 15 and common give 15.
    for (const QString& name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        newest = std::max(newest, name.toInt());
    const QString bin = versions.filePath(QString::number(newest) + QStringLiteral("/bin"));
    // With no numeric folder, newest stays 0 and the path ends in 0/bin, which has no initdb, so
    // setup stops here.
    if (!QFile::exists(bin + QStringLiteral("/initdb")))
        Fail(QStringLiteral("no PostgreSQL server under %1 (scripts/setup installs it)")
                 .arg(versions.path()));
    return bin;
}

// The mode lets a caller append to a generated config or replace a file whole.
void WriteText(const QString& path, const QString& text, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!file.open(mode) || file.write(text.toUtf8()) < 0)
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QString Output(const ProcessResult& result) {
    return result.out + result.err;
}

}  // namespace

int BindLoopback() {
    // SOCK_CLOEXEC keeps the descriptor out of child processes the tests start.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves port 0, which asks the kernel for any free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is read before close, which may change it.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            close(fd);
        Fail(QStringLiteral("cannot bind a socket on 127.0.0.1: ") + why);
    }
    return fd;
}

quint16 PortOf(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // A failing getsockname leaves the zeroed address, giving port 0.
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

quint16 UnusedPort() {
    const int fd = BindLoopback();
    const quint16 port = PortOf(fd);
    // Closing frees the port for the caller; another process may take it before it is used.
    close(fd);
    return port;
}

PostgresServer::PostgresServer() : bin_(NewestServerPrograms()) {
    if (!folder_.isValid())
        Fail(QStringLiteral("cannot make a temporary folder: ") + folder_.errorString());
    // Under root the temporary folder belongs to root, so it is handed to postgres to let initdb
    // create the data folder inside.
    if (geteuid() == 0) {
        const passwd* account = getpwnam("postgres");
        if (account == nullptr)
            Fail(QStringLiteral("the tests run as root and there is no postgres account"));
        if (chown(QFile::encodeName(folder()).constData(), account->pw_uid, account->pw_gid) != 0)
            Fail(QStringLiteral("cannot hand %1 to postgres: %2")
                     .arg(folder(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Trust authentication lets kUser connect without a password; --no-sync here and fsync off
    // below trade durability for speed in a throwaway cluster.
    const ProcessResult made =
        run(QStringLiteral("initdb"),
            {QStringLiteral("-D"), data(), QStringLiteral("-U"), QLatin1String(kUser),
             QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
             QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("--no-sync")});
    if (made.exitCode != 0)
        Fail(QStringLiteral("initdb failed: ") + Output(made));

    // The port is chosen after initdb and written into the config, so the server binds it at
    // start; between the probe and the start another process could take it.
    port_ = UnusedPort();
    // Appending works because the last setting of a name in postgresql.conf wins.
    WriteText(data() + QStringLiteral("/postgresql.conf"),
              QStringLiteral("port = %1\nlisten_addresses = '127.0.0.1'\n"
                             "unix_socket_directories = '%2'\nfsync = off\n")
                  .arg(port_)
                  .arg(folder()),
              QIODevice::Append);
    // Rules are tried top-down, so the reject line for kRefusedUser must precede the trust-all
    // host line; the local line covers the socket in the folder.
    WriteText(data() + QStringLiteral("/pg_hba.conf"),
              QStringLiteral("host all %1 127.0.0.1/32 reject\n"
                             "host all all 127.0.0.1/32 trust\n"
                             "local all all trust\n")
                  .arg(QLatin1String(kRefusedUser)),
              QIODevice::WriteOnly | QIODevice::Truncate);

    const QString log = folder_.filePath(QStringLiteral("server.log"));
    // With -w, pg_ctl waits until the server accepts connections or gives up.
    const ProcessResult started =
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-l"), log,
                                       QStringLiteral("-w"), QStringLiteral("start")});
    if (started.exitCode != 0) {
        stop();  // a server that came up too slowly for pg_ctl still runs
        Fail(QStringLiteral("pg_ctl start failed: ") + Output(started) +
             QString::fromUtf8(ReadFile(log)));
    }
}

PostgresServer::~PostgresServer() {
    const ProcessResult stopped = stop();
    // A destructor must not throw, so a failed stop becomes a test failure.
    EXPECT_EQ(stopped.exitCode, 0) << Output(stopped).toStdString();
}

QString PostgresConnection(quint16 port, const QString& database, const QString& user) {
    return QStringLiteral(
               "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=%3;")
        .arg(port)
        .arg(database, user);
}

QString PostgresServer::psql(const QString& database, const QString& sql) const {
    // -X skips startup files, -A and -t give unaligned rows without headers, and ON_ERROR_STOP
    // turns an SQL error into a nonzero exit.
    const ProcessResult result =
        run(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql,
             QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 client_encoding=UTF8")
                 .arg(port_)
                 .arg(database, QLatin1String(kUser))});
    EXPECT_EQ(result.exitCode, 0) << sql.toStdString() << "\n" << result.err.toStdString();
    // Trimming drops the final newline, so a single value comes back bare.
    return result.out.trimmed();
}

ProcessResult PostgresServer::stop() const {
    // Fast mode disconnects clients instead of waiting for them to leave.
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-w"), QStringLiteral("stop")});
}

ProcessResult PostgresServer::run(const QString& tool, const QStringList& args) const {
    const QString program = bin_ + u'/' + tool;
    // Only root switches accounts; others run the tool as themselves.
    if (geteuid() != 0)
        return RunProgram(program, args);
    // From a folder that account may enter.
    return RunProgram(
        QStringLiteral("setpriv"),
        QStringList{QStringLiteral("--reuid=postgres"), QStringLiteral("--regid=postgres"),
                    QStringLiteral("--init-groups"), QStringLiteral("env"), QStringLiteral("-C"),
                    folder(), program} +
            args);
}

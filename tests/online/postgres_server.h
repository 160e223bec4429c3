#pragma once

#include "test_support.h"

#include <QString>
#include <QTemporaryDir>

// A TCP socket bound to a free port of 127.0.0.1, not yet listening; the caller closes it.
int BindLoopback();
quint16 PortOf(int socket);
// A port of 127.0.0.1 that nothing listened on when asked.
quint16 UnusedPort();
// The ODBC connection string of `database` on 127.0.0.1:`port` as `user`, through the PostgreSQL
// Unicode driver.
QString PostgresConnection(quint16 port, const QString& database, const QString& user);

// A private PostgreSQL cluster in a temporary folder, listening on 127.0.0.1 on a free port and
// on a socket in that folder, trusting its superuser `kUser`, refusing `kRefusedUser`; stopped
// and removed when the object goes. The server refuses to run as root, so under root it runs as
// the `postgres` account. Throws std::runtime_error with the reason when it cannot start.
class PostgresServer {
public:
    static constexpr char kUser[] = "korvani";
    static constexpr char kRefusedUser[] = "refused";

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    quint16 port() const { return port_; }
    QString folder() const { return folder_.path(); }
    QString connectionString(const QString& database,
                             const QString& user = QLatin1String(kUser)) const {
        return PostgresConnection(port_, database, user);
    }
    // Runs `sql` in `database` with psql; its rows, one a line, fields separated by '|'. A
    // failure is a test failure.
    QString psql(const QString& database, const QString& sql) const;

private:
    ProcessResult stop() const;
    // Runs a PostgreSQL program, as `postgres` under root.
    ProcessResult run(const QString& tool, const QStringList& args) const;
    QString data() const { return folder_.filePath(QStringLiteral("data")); }

    QTemporaryDir folder_;
    QString bin_;
    quint16 port_ = 0;
};

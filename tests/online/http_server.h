#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A whole HTTP/1.1 reply with `status` and `body`, closing its connection.
QByteArray HttpReply(int status, const QByteArray& body, const QByteArray& moreHeaders = {});

// An HTTP server on 127.0.0.1 on a free port. It reads each connection's request head and
// answers with the next scripted reply, byte for byte, then closes the connection; a missing
// reply leaves the connection unanswered until the server goes, and once the script has run out
// a connection is closed at once.
class HttpServer {
public:
    explicit HttpServer(std::vector<std::optional<QByteArray>> replies);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const;
    // The request heads received so far, in order.
    QByteArrayList requests() const;

private:
    void serve();

    int listener_;
    std::vector<std::optional<QByteArray>> replies_;
    mutable std::mutex mutex_;
    QByteArrayList requests_;
    std::vector<int> held_;
    std::thread thread_;
};

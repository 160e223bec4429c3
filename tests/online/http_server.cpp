/*
 * Serves scripted HTTP replies for tests on one thread. The constructor binds a loopback socket
 * and starts serve(), which takes connections one at a time, stores each request head under the
 * mutex and answers with the script entry of the same index. The destructor shuts the listener so
 * accept fails and serve returns, joins the thread, and only then closes held sockets, because the
 * serving thread writes held_ without a lock.
 */
#include "http_server.h"

#include "postgres_server.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// Content-Length is counted from the body, so a client can tell this whole reply from one cut
// short.
QByteArray HttpReply(int status, const QByteArray& body, const QByteArray& moreHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Scripted\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + moreHeaders + "\r\n" +
           body;
}

HttpServer::HttpServer(std::vector<std::optional<QByteArray>> replies)
    : listener_(BindLoopback()), replies_(std::move(replies)) {
    listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
}

HttpServer::~HttpServer() {
    shutdown(listener_, SHUT_RDWR);  // ends the waiting accept
    thread_.join();
    for (const int peer : held_)
        close(peer);
    close(listener_);
}

QString HttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(PortOf(listener_)) + path;
}

QByteArrayList HttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void HttpServer::serve() {
    for (size_t next = 0;; ++next) {
        const int peer = accept(listener_, nullptr, nullptr);
        if (peer < 0)
            return;
        // A client that never finishes its request cannot hold the server.
        const timeval patience{5, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        QByteArray head;
        char chunk[4096];
        // Stops at the first chunk that holds the blank line ending the head; a timeout or a
        // closed peer ends it with what arrived.
        for (ssize_t got;
             !head.contains("\r\n\r\n") && (got = recv(peer, chunk, sizeof chunk, 0)) > 0;)
            head.append(chunk, got);
        {
            const std::lock_guard lock(mutex_);
            requests_ << head;
        }
        // A null entry keeps the socket open and unanswered until destruction; the counter still
        // advances, so the next entry answers the next connection.
        if (next < replies_.size() && !replies_[next]) {
            held_.push_back(peer);
            continue;
        }
        const QByteArray reply = next < replies_.size() ? *replies_[next] : QByteArray();
        for (qsizetype sent = 0, put; sent < reply.size(); sent += put)
            if ((put = send(peer, reply.constData() + sent, reply.size() - sent, MSG_NOSIGNAL)) <=
                0)
                break;
        close(peer);
    }
}

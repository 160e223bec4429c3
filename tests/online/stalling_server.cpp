#include "stalling_server.h"

#include "postgres_server.h"

#include <QByteArray>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Requests a client may make before its start-up message; each is refused with 'N', as a server
// without encryption does.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kEncryptionRequest = 80877104;

bool ReadExactly(int peer, char* into, qsizetype size) {
    for (qsizetype got = 0, n; got < size; got += n)
        if ((n = recv(peer, into + got, size - got, 0)) <= 0)
            return false;
    return true;
}

// One length-prefixed start-up packet; its code (the first four bytes after the length).
bool ReadStartupPacket(int peer, quint32& code) {
    char header[8];
    if (!ReadExactly(peer, header, sizeof header))
        return false;
    code = qFromBigEndian<quint32>(header + 4);
    const qsizetype rest = qFromBigEndian<quint32>(header) - qsizetype{sizeof header};
    if (rest < 0 || rest > 10000)
        return false;
    QByteArray body(rest, Qt::Uninitialized);
    return ReadExactly(peer, body.data(), rest);
}

void Send(int peer, const QByteArray& bytes) {
    send(peer, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
}

QByteArray Message(char type, const QByteArray& body) {
    QByteArray message(1, type);
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(body.size() + 4), length);
    return message + QByteArray(length, 4) + body;
}

// What a server says to a client it lets in: authentication done, the settings a client asks
// for, the key for cancelling, ready for a query.
QByteArray Welcome() {
    QByteArray welcome = Message('R', QByteArray(4, '\0'));
    for (const auto& [name, value] : {std::pair{"server_version", "13.0"},
                                      {"client_encoding", "UTF8"},
                                      {"server_encoding", "UTF8"},
                                      {"DateStyle", "ISO, MDY"},
                                      {"integer_datetimes", "on"},
                                      {"standard_conforming_strings", "on"}})
        welcome += Message('S', QByteArray(name) + '\0' + value + '\0');
    welcome += Message('K', QByteArray(8, '\1'));
    return welcome + Message('Z', "I");
}

}  // namespace

StallingServer::StallingServer(Stall stall) : stall_(stall), listener_(BindLoopback()) {
    listen(listener_, 16);
    acceptor_ = std::thread([this] {
        for (int peer; (peer = accept(listener_, nullptr, nullptr)) >= 0;) {
            const std::lock_guard lock(mutex_);
            peers_.push_back(peer);
            threads_.emplace_back([this, peer] { serve(peer); });
        }
    });
}

StallingServer::~StallingServer() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        // Ends the waits on the clients and on new ones.
        for (const int peer : peers_)
            shutdown(peer, SHUT_RDWR);
    }
    stopping_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    for (std::thread& thread : threads_)
        thread.join();
    for (const int peer : peers_)
        close(peer);
    close(listener_);
}

quint16 StallingServer::port() const {
    return PortOf(listener_);
}

bool StallingServer::pause(int seconds) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopped_; });
}

void StallingServer::serve(int peer) {
    if (stall_ == Stall::Silent)
        return;
    quint32 code = 0;
    while (ReadStartupPacket(peer, code) && (code == kSslRequest || code == kEncryptionRequest))
        Send(peer, "N");
    Send(peer, Welcome());
    if (stall_ == Stall::SilentAfterLogin)
        return;
    // A notice that announces far more than ever comes.
    QByteArray notice = Message('N', QByteArray(1 << 20, 'x')).left(5);
    for (qsizetype next = 0; pause(1); ++next)
        Send(peer, next < notice.size() ? notice.mid(next, 1) : QByteArray("x"));
}

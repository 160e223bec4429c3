#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A feedback server on 127.0.0.1 that never finishes answering, in one of the ways a real one
// has been seen to hang: it accepts connections and then says nothing; or it lets the client
// log in as a PostgreSQL server does and then says nothing to its requests, or trickles one byte
// a second of a message that never ends. It goes on so until it is destroyed.
class StallingServer {
public:
    enum class Stall { Silent, SilentAfterLogin, TrickleAfterLogin };

    explicit StallingServer(Stall stall);
    ~StallingServer();
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    quint16 port() const;

private:
    void serve(int peer);
    // Waits `seconds` or until the server goes; whether it still runs.
    bool pause(int seconds);

    const Stall stall_;
    const int listener_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::vector<int> peers_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

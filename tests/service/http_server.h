// The test service's patch server: a plain HTTP server on an ephemeral port
// of 127.0.0.1 that answers each connection's request with the next
// scripted reply and closes it.  A reply can be held back (a server that
// keeps the client waiting), and its head and body are sent as given, so a
// test writes any status line, header set or short body it needs.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/socket/EasySocket.h"

namespace testsvc {

class HttpServer {
public:
    HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    // Listens and starts the server thread; returns the port.
    uint16_t Start();
    // The next reply: the head (status line and headers, each ending in
    // "\r\n", and the empty line), then the body; delayMs before any of it.
    void Reply(const std::string& head, const std::string& body, int delayMs = 0);
    // The requests received so far, each up to and with its empty line.
    std::vector<std::string> Requests();

private:
    struct Scripted {
        std::string bytes;
        int delayMs;
    };
    void Run();

    uint16_t mPort = 0;
    QORMisc::EasySocket mListener{QORMisc::SOCKET_TCP};
    std::thread mThread;
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mStopping = false;
    std::deque<Scripted> mReplies;
    std::vector<std::string> mRequests;
};

// A head of status and headers, lines joined with "\r\n", ending with the empty line.
std::string HttpHead(std::initializer_list<std::string> lines);

} // namespace testsvc

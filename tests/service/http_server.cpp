/*
 * Serves one connection at a time on a single thread: accept, read the request head, record it,
 * then send the oldest scripted reply. mLock guards the scripts, the requests and the stop flag,
 * and mChanged lets the destructor interrupt a delayed reply.
 */
#include "tests/service/http_server.h"

#include <chrono>

using namespace QORMisc;

namespace testsvc {

HttpServer::HttpServer() = default;

HttpServer::~HttpServer()
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        // Changed under the lock so that Run cannot miss the wake-up between testing the flag and
        // going to sleep.
        mStopping = true;
    }
    mChanged.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

uint16_t HttpServer::Start()
{
    if (mListener.Bind(0, false) != ES_NO_ERROR || mListener.Listen(5) != ES_NO_ERROR) {
        return 0;
    }
    mPort = mListener.LocalPort();
    mThread = std::thread([this] { Run(); });
    return mPort;
}

void HttpServer::Reply(const std::string& head, const std::string& body, int delayMs)
{
    std::lock_guard<std::mutex> hold(mLock);
    mReplies.push_back({head + body, delayMs});
}

std::vector<std::string> HttpServer::Requests()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRequests;
}

void HttpServer::Run()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(mLock);
            if (mStopping) {
                return;
            }
        }
        EasySocket client;
        if (mListener.Accept(client, 50) != ES_NO_ERROR) {
            continue;
        }
        std::string request;
        // Reads a byte at a time up to the empty line, so a request body is not read. The size
        // test keeps size() - 4 from wrapping.
        while (request.size() < 4 || request.compare(request.size() - 4, 4, "\r\n\r\n") != 0) {
            char c;
            int32_t got = 0;
            const int32_t rc = client.Recv(&c, 1, got, 2000);
            if (rc != ES_NO_ERROR) {
                // What arrived before the failure is still recorded, even if empty.
                break;
            }
            request += c;
        }
        std::unique_lock<std::mutex> hold(mLock);
        mRequests.push_back(request);
        if (mReplies.empty()) {
            continue;
        }
        const Scripted reply = mReplies.front();
        mReplies.pop_front();
        // Waiting releases mLock, so Reply and Requests work during the delay. True means
        // stopping, and the reply is dropped.
        if (mChanged.wait_for(hold, std::chrono::milliseconds(reply.delayMs), [this] { return mStopping; })) {
            return;
        }
        hold.unlock();
        int32_t sent = 0;
        client.Send(reply.bytes.data(), int32_t(reply.bytes.size()), sent, 5000);
    }
}

std::string HttpHead(std::initializer_list<std::string> lines)
{
    std::string head;
    for (const std::string& line : lines) {
        head += line + "\r\n";
    }
    return head + "\r\n";
}

} // namespace testsvc

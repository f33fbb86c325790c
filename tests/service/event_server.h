// The test event server (UDP on 127.0.0.1): records every datagram it
// receives, decoded with the service catalogue.  It never answers.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lib/msg/tmessage.h"
#include "lib/socket/EasySocket.h"

namespace testsvc {

class EventServer {
public:
    EventServer();
    EventServer(const EventServer&) = delete;
    EventServer& operator=(const EventServer&) = delete;
    ~EventServer();

    // Binds an ephemeral port and starts receiving; returns the port.
    uint16_t Start();
    QORMisc::SocketAddress Address() const;
    // The datagrams so far that decoded, in order of arrival.
    std::vector<std::shared_ptr<QORMsg::BaseMessage>> Received();

private:
    void Run();

    QORMisc::EasySocket mSocket{QORMisc::SOCKET_UDP};
    uint16_t mPort = 0;
    std::atomic<bool> mStopping{false};
    std::thread mThread;
    std::mutex mLock;
    std::vector<std::shared_ptr<QORMsg::BaseMessage>> mReceived;
};

} // namespace testsvc

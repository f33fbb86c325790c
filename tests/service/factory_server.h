// The test factory server (4-byte prefixes).
//
//   ping 1/5           -> reply 1/6 with the ping's start tick
//   start process 5/14 -> a test routing server started on an ephemeral
//                         port, and status reply 5/3 with that port; a
//                         scripted non-zero status starts nothing and the
//                         reply carries no port; SetReplyPorts answers with
//                         ports of the test's choice instead; with
//                         SetStartedPeerLogin the started servers log
//                         their clients in with the "routing" keys
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "tests/service/routing_server.h"

namespace testsvc {

class FactoryServer : public ServiceServer {
public:
    FactoryServer();
    ~FactoryServer() override;

    void SetReplyPorts(const std::set<uint16_t>& ports);
    void SetStartedPeerLogin(bool login) { mStartedPeerLogin = login; }
    // The routing servers started so far, in order.
    size_t StartedCount();
    RoutingServer& Started(size_t index);

protected:
    void Handle(uint32_t connection, const Record& record) override;

private:
    std::mutex mStartedLock;
    std::vector<std::unique_ptr<RoutingServer>> mStarted;
    std::optional<std::set<uint16_t>> mReplyPorts;
    std::atomic<bool> mStartedPeerLogin{false};
};

} // namespace testsvc

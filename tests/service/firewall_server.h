// The test firewall detector (2-byte prefixes).
//
//   detect 3/1 -> when connecting back is on (the default), a connection to
//                 127.0.0.1 on the port the request names carrying a status
//                 reply 3/2 with status 0; then a status reply 3/2 on the
//                 request's own connection
#pragma once
#include <vector>

#include "tests/service/service_server.h"

namespace testsvc {

class FirewallServer : public ServiceServer {
public:
    FirewallServer();
    ~FirewallServer() override;

    // Off: this machine looks as if it were behind a firewall.
    void SetConnectBack(bool connect);
    // The result codes of the connections back, in order.
    std::vector<int32_t> ConnectBackResults();

protected:
    void Handle(uint32_t connection, const Record& record) override;

private:
    int32_t ConnectBack(uint16_t port);

    std::mutex mResultsLock;
    bool mConnectBack = true;
    std::vector<int32_t> mResults;
};

} // namespace testsvc

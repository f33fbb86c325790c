/*
 * Answers a detect request after optionally connecting back to the port it names. Handle runs
 * ConnectBack to completion on the calling thread, and mResultsLock guards the switch and the
 * recorded results shared with the test.
 */
#include "tests/service/firewall_server.h"

#include "lib/msg/Firewall/SMsgFirewallDetect.h"
#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"

namespace testsvc {

using namespace QORMsg;
using namespace QORMisc;

FirewallServer::FirewallServer() : ServiceServer("firewall", Prefix::U16) {}

FirewallServer::~FirewallServer()
{
    Stop();
}

void FirewallServer::SetConnectBack(bool connect)
{
    std::lock_guard<std::mutex> hold(mResultsLock);
    mConnectBack = connect;
}

std::vector<int32_t> FirewallServer::ConnectBackResults()
{
    std::lock_guard<std::mutex> hold(mResultsLock);
    return mResults;
}

int32_t FirewallServer::ConnectBack(uint16_t port)
{
    EasySocket socket(SOCKET_TCP);
    SocketAddress address;
    int32_t rc = EasySocket::MakeInetAddress(address, "127.0.0.1", port);
    if (rc == ES_NO_ERROR) {
        rc = socket.ConnectTry(address, 1000);
    }
    if (rc == ES_NO_ERROR) {
        SMsgFirewallStatusReply reply;
        reply.Encode();
        // Framed by hand because this socket is not one of the server's own connections, which
        // Answer serves.
        std::vector<uint8_t> framed = Frame(Framing(), BytesOf(reply));
        int32_t sent = 0;
        rc = socket.Send(framed.data(), int32_t(framed.size()), sent, 1000);
    }
    // Holds the code of the first step that failed, as later steps are skipped.
    return rc;
}

void FirewallServer::Handle(uint32_t connection, const Record& record)
{
    const auto* detect = record.As<SMsgFirewallDetect>();
    if (!detect) {
        return;
    }
    bool connect;
    {
        // Released before connecting, so the test's calls do not wait for the network.
        std::lock_guard<std::mutex> hold(mResultsLock);
        connect = mConnectBack;
    }
    if (connect) {
        int32_t rc = ConnectBack(detect->Port());
        std::lock_guard<std::mutex> hold(mResultsLock);
        // Recorded before the reply goes out, so a test that has the reply finds the result.
        mResults.push_back(rc);
    }
    SMsgFirewallStatusReply reply;
    reply.SetStatus(NextStatus());
    Answer(connection, reply);
}

} // namespace testsvc

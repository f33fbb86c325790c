/*
 * Answers pings and start-process requests, creating a real RoutingServer for a successful start
 * unless the test has fixed the reply's ports. The started servers belong to this object and live
 * as long as it does; mStartedLock guards their list and the fixed ports.
 */
#include "tests/service/factory_server.h"

#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Fact/SMsgFactStatusReply.h"
#include "tests/service/peer_login.h"

namespace testsvc {

using namespace QORMsg;

FactoryServer::FactoryServer() : ServiceServer("factory", Prefix::U32) {}

FactoryServer::~FactoryServer()
{
    Stop();
}

void FactoryServer::SetReplyPorts(const std::set<uint16_t>& ports)
{
    std::lock_guard<std::mutex> hold(mStartedLock);
    mReplyPorts = ports;
}

size_t FactoryServer::StartedCount()
{
    std::lock_guard<std::mutex> hold(mStartedLock);
    return mStarted.size();
}

RoutingServer& FactoryServer::Started(size_t index)
{
    std::lock_guard<std::mutex> hold(mStartedLock);
    // The reference stays valid as the list grows, because the vector holds pointers. An index out
    // of range throws.
    return *mStarted.at(index);
}

void FactoryServer::Handle(uint32_t connection, const Record& record)
{
    if (const auto* ping = record.As<MMsgCommPing>()) {
        MMsgCommPingReply reply;
        reply.SetStartTick(ping->StartTick());
        Answer(connection, reply);
        return;
    }
    if (!record.As<SMsgFactStartProcessUnicode>()) {
        return;
    }
    SMsgFactStatusReply reply;
    int16_t status = NextStatus();
    reply.SetStatus(status);
    if (status == 0) {
        std::lock_guard<std::mutex> hold(mStartedLock);
        if (mReplyPorts) {
            reply.SetProcessPortSet(*mReplyPorts);
        } else {
            mStarted.push_back(std::make_unique<RoutingServer>());
            if (mStartedPeerLogin) {
                // Attached before Start. Id 0 and no counting mean that sealed messages carry
                // neither a session id nor a sequence number.
                mStarted.back()->UsePeerLogin(std::make_unique<PeerLoginServer>("routing", 0, false));
            }
            reply.SetProcessPortSet({mStarted.back()->Start()});
        }
    }
    Answer(connection, reply);
}

} // namespace testsvc

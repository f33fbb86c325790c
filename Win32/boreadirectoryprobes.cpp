// The glue's probes of the servers the directory named: whether this
// machine can be reached from outside (the firewall detectors), and which
// factory server answers fastest (three rounds of pings, one at a time).
#include <cstring>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/mainoptions.h"
#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Firewall/SMsgFirewallDetect.h"
#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"

using namespace QORMisc;
using namespace QORMsg;

// Factory pings stop after this many rounds over the list.
constexpr int32_t BOREA_PING_ROUNDS = 3;

// Does its work once per object: the flag is set under the lock before anything else, so a later
// call returns at once. A nonzero option counts as being behind a firewall from the start, and
// with 2 that stays the assumption until HandleFirewallResponse clears it.
void BoreaInterface::ApplyFirewallOption()
{
    BoreaLock main(mMainLock);
    if (mFirewallChecked) {
        return;
    }
    mFirewallChecked = true;
    mUseRouting = true;
    mBehindFirewall = ::FirewallDetect != 0;
    if (::FirewallDetect == 2) {
        // FirewallDetect takes the main lock itself, so this guard gives up its hold first; its
        // destructor then finds nothing left to leave.
        main.Leave();
        FirewallDetect();
    }
}

// Asks one detector at a time. The pipe kept in mFirewallPipe is how HandleFirewallResponse later
// tells the answer to this request from a connection made from outside.
void BoreaInterface::FirewallDetect()
{
    BoreaLock main(mMainLock);
    if (mFirewallPipe) {
        boreaLogPrint("NOTE: BoreaInterface::FirewallDetect Close existing FirewallPipe");
        ClosePipe(mFirewallPipe);
        mFirewallPipe = nullptr;
    }
    boreaGuarded("FirewallDetect", [&] {
        SMsgFirewallDetect detect;
        detect.SetPort(netglueGamePort);
        detect.Encode();
        // An empty list sends nothing, and the check also keeps the modulo below from dividing by
        // zero.
        if (mFirewallCount == 0) {
            return;
        }
        // The constructor starts this index anywhere from 0 to 9, which can lie past the list: 7
        // with three servers becomes 1.
        mFirewallIndex %= mFirewallCount;
        mFirewallPipe = SendMsg(mFirewallServers[size_t(mFirewallIndex)], detect, SOCKET_TCP, 3);
        if (!mFirewallPipe) {
            boreaLogPrint("FAIL: BoreaInterface::FirewallDetect!");
        }
    });
}

bool BoreaInterface::FromFirewallDetector(SocketPipe* pipe)
{
    if (!mAccepted.count(pipe)) {
        return false;
    }
    const SocketAddress remote = pipe->Socket().RemoteAddress();
    // Only bytes 4 to 7, the IPv4 address, are compared; the port is left out because an incoming
    // connection need not come from the port the server listens on.
    for (int32_t i = 0; i < mFirewallCount; ++i) {
        if (std::memcmp(&remote[4], &mFirewallServers[size_t(i)][4], 4) == 0) {
            return true;
        }
    }
    return false;
}

void BoreaInterface::HandleFirewallResponse(SocketPipe* pipe, const SmallMessage& message)
{
    int32_t status = 0;
    const bool read = boreaGuarded("HandleFirewallResponse", [&] {
        SMsgFirewallStatusReply reply(message);
        reply.Decode();
        status = reply.Status();
    });
    BoreaLock main(mMainLock);
    if (pipe == mFirewallPipe) {
        mFirewallPipe = nullptr;
        if (read) {
            boreaLogPrint("BoreaInterface::HandleFirewallResponse Status = %d", int(status));
        }
        // Status 0 on this machine's own request leaves mBehindFirewall as it is; only a reply on
        // a connection that a detector opened to this machine clears it. Another status, or a
        // reply that does not decode, moves on to FirewallFailOver.
        if (read && status == 0) {
            return;
        }
        main.Leave();
        FirewallFailOver();
        return;
    }
    if (!read) {
        return;
    }
    // Reaching this machine from outside proves it is not behind a firewall,
    // but only a detector of the service may say so.
    if (!FromFirewallDetector(pipe)) {
        boreaLogPrint("BoreaInterface::HandleFirewallResponse Ignored from %s",
                      AddressText(pipe->Socket().RemoteAddress()));
        return;
    }
    boreaLogPrint("BoreaInterface::HandleFirewallResponse Not behind a firewall.");
    mBehindFirewall = false;
}

// Pings the next server of the list. With two servers and the index at -1, the calls ping 0, 1, 0,
// 1, 0, 1; the next call wraps, counts the third round and sends nothing.
void BoreaInterface::PingFactServer()
{
    BoreaLock main(mMainLock);
    boreaGuarded("PingFactServer", [&] {
        if (mFactPingPipe) {
            ClosePipe(mFactPingPipe);
            mFactPingPipe = nullptr;
        }
        if (mFactCount == 0 || mPingRounds >= BOREA_PING_ROUNDS) {
            return;
        }
        if (++mPingIndex >= mFactCount) {
            mPingIndex = 0;
            if (++mPingRounds >= BOREA_PING_ROUNDS) {
                return;
            }
        }
        MMsgCommPing ping;
        ping.Encode();
        mFactPingPipe = SendMsg(mFactServers[size_t(mPingIndex)], ping, SOCKET_TCP, 5);
    });
}

void BoreaInterface::PingHandleReply(SocketPipe* pipe, const MiniMessage& message)
{
    BoreaLock main(mMainLock);
    if (pipe != mFactPingPipe) {
        return;
    }
    // Cleared before the reply is read, so a second reply on the same pipe is ignored by the check
    // above.
    mFactPingPipe = nullptr;
    boreaGuarded("PingHandleReply", [&] {
        MMsgCommPingReply reply(message);
        reply.Decode();
        boreaLogPrint("BoreaInterface::PingHandleReply Round trip %u ms", unsigned(reply.RoundTripTime()));
        // The comparison is strict, so on a tie the earlier server stays; mBestPing starts at
        // UINT32_MAX, which lets the first real time win.
        if (mPingIndex >= 0 && mPingIndex < mFactCount && reply.RoundTripTime() < mBestPing) {
            mBestPing = reply.RoundTripTime();
            mFactIndex = mPingIndex;
            boreaLogPrint("BoreaInterface::PingHandleReply Fastest so far: %s",
                          AddressText(mFactServers[size_t(mPingIndex)]));
        }
    });
    // Outside the guarded step, so a reply that does not decode still leads on to the next server.
    PingFactServer();
}

// The game transport's sending side: one player, or all players by the
// state of the start handshake.
#include <algorithm>
#include <cstring>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/common/TickCount.h"

using namespace QORMisc;
using namespace QORMsg;

// The rows a description's player count names (never more than its eight).
static int boreaRowCount(const GameDescription& description)
{
    return std::min<int>(description.numPlayers, 8);
}

// Copying stops at the first zero or after NETGLUE_GAME_NAME_CHARS units, so a name that fills the
// buffer without a terminator is still read within bounds.
std::u16string boreaCurrentGameName()
{
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    netglueCurrentGameGet(name);
    std::u16string text;
    for (size_t i = 0; i < NETGLUE_GAME_NAME_CHARS && name[i]; ++i) {
        text += char16_t(name[i]);
    }
    return text;
}

uint64_t BoreaInterface::PeerKey(const NetAddress& address) const
{
    uint64_t key = 0;
    const int node = mIpx ? 6 : 4;
    for (int i = 0; i < node; ++i) {
        key |= uint64_t(address.bytes[i]) << (8 * i);
    }
    return key | uint64_t(netAddressPort(address)) << (8 * node);
}

// Builds the address under which a packet's sender is known. On a routed pipe the label is the
// client number; it also goes to offset 8, where the direct case puts the port, because
// SendPacketTo passes an address's port to the routing send as the client.
NetAddress BoreaInterface::SenderAddress(SocketPipe* pipe)
{
    NetAddress sender{};
    BoreaLock routing(mRoutingLock);
    const bool routed = RouteIndexOf(pipe) >= 0;
    routing.Leave();
    if (routed) {
        const uint32_t client = uint32_t(pipe->Label());
        std::memcpy(sender.bytes, &client, 4);
        std::memcpy(sender.bytes + 8, &client, 4);
        return sender;
    }
    // The game port replaces the port the peer connected from, so the address does not change with
    // the connection.
    const SocketAddress remote = pipe->Socket().RemoteAddress();
    std::memcpy(sender.bytes, &remote[mIpx ? 6 : 4], mIpx ? 6 : 4);
    sender.bytes[8] = uint8_t(netglueGamePort);
    sender.bytes[9] = uint8_t(netglueGamePort >> 8);
    return sender;
}

// Sends one packet, by routing or encrypted straight to the peer. The result turns true only by
// the routing call's answer or at the last step of the direct way, so each early return reports
// false.
bool BoreaInterface::SendPacketTo(const NetAddress* address, uint8_t type, const uint8_t* payload, uint32_t length)
{
    bool sent = false;
    boreaGuarded("SendPacketTo", [&] {
        BoreaPacketMsg message(type, !mUseRouting);
        message.SetPayload(payload, length);
        message.SetGameName(boreaCurrentGameName());
        message.Encode();
        if (type == BOREA_JOIN_REQUEST && address) {
            // Whom this machine asked to join leads the game it joins.
            mCreatorAddress = *address;
            mCreatorKnown = true;
        }
        if (mUseRouting) {
            const int index = mStartState == 2 ? 1 : 0;
            sent = address
                       ? RoutingSendData(uint16_t(netAddressPort(*address)), message.Bytes(), message.Length(), index)
                       : RoutingSendDataBroadcast(message.Bytes(), message.Length(), index);
            return;
        }
        // A null address means everyone, which only the routing branch above can serve.
        if (!address) {
            return;
        }
        std::unique_ptr<BaseMessage> encrypted;
        // The main lock covers the use of mGameKey and is left before the peers lock is taken, so
        // this method does not hold both at once.
        BoreaLock main(mMainLock);
        const bool sealed = EncryptMessage(message, encrypted, mGameKey, 0, nullptr);
        main.Leave();
        // Held to the end of the lambda, since the entry found is used for the send and for the
        // queued command after it.
        BoreaLock peers(mPeersLock);
        const auto found = mPeers.find(PeerKey(*address));
        if (found == mPeers.end()) {
            boreaLogPrint("BoreaInterface::SendPacketTo unknown client %s", AddressText(MakeSocketAddress(*address)));
            return;
        }
        if (!sealed) {
            boreaLogPrint("FAIL: Failed to encrypt packet message.");
            return;
        }
        if (!SendMsg(found->second, *encrypted)) {
            boreaLogPrint("FAILED: BoreaInterface:SendPacketTo, send packet to client!");
            return;
        }
        found->second->AddOutCmd(new NoOpPayloadCmd(int32_t(QORCommon::TickCount()), false));
        sent = true;
    });
    return sent;
}

// Sends to every row of description but this machine's; false when one
// did not go out.
static bool boreaSendToRows(BoreaInterface& glue, const GameDescription& description, uint8_t type,
                            const uint8_t* payload, uint32_t length, bool connectFirst)
{
    bool all = true;
    for (int i = 0; i < boreaRowCount(description); ++i) {
        const NetAddress& row = description.playerRows[i].address;
        if (netglueAddressSame(row, netglueMyAddress)) {
            continue;
        }
        if (connectFirst) {
            glue.ConnectToClient(row);
        }
        // The send stands left of the && so that it runs even after an earlier row failed;
        // swapped, the first failure would keep the packet from all later rows.
        all = glue.SendPacketTo(&row, type, payload, length) && all;
    }
    return all;
}

// States 0 and 1 go row by row even when routing is used, each from its own description. In later
// states routing sends a single broadcast instead.
bool BoreaInterface::BroadcastPacket(uint8_t type, const uint8_t* payload, uint32_t length)
{
    switch (mStartState) {
    case 0: return boreaSendToRows(*this, gameDescription, type, payload, length, false);
    case 1: return boreaSendToRows(*this, mStartDescription, type, payload, length, false);
    default: {
        // Lives until the return expression is done, so the whole round of sends happens under
        // this lock.
        BoreaLock hold(mGamePacketsLock);
        return mUseRouting ? SendPacketTo(nullptr, type, payload, length)
                           : boreaSendToRows(*this, gameDescription, type, payload, length, false);
    }
    }
}

// Unlike BroadcastPacket this ignores the start state, reads gameDescription and calls
// ConnectToClient for each row before its send.
bool BoreaInterface::SendPacketToAllOthers(uint8_t type, const uint8_t* payload, uint32_t length)
{
    return boreaSendToRows(*this, gameDescription, type, payload, length, true);
}

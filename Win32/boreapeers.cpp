// Peer connections of the glue object: the map of direct player pipes, the
// LAN advertisements, pings, joining and leaving a game set-up, the lost
// captain, and the reset after a game.
#include <cstring>

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/msg/Comm/MMsgCommPing.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"

using namespace QORMisc;
using namespace QORMsg;

// Reconnects to the captain since its last message before the game ends.
constexpr int32_t BOREA_CAPTAIN_RECONNECTS = 3;
// A game host's ping value: the round trip divided so, and at least the floor.
constexpr uint32_t BOREA_PING_DIVISOR = 5;
constexpr uint32_t BOREA_PING_FLOOR = 50;

// After launch the captain is known by player index; before it, by a flag. LeaveGame and
// HandlePeerPipeClosed both choose their course by this answer.
bool BoreaInterface::LeadsGame()
{
    return netGameLaunched ? netMyPlayerIndex == netCaptainIndex : netIsCaptainBeforeStart != 0;
}

// Either address is enough, but each counts only while it is valid: the creator's once
// mCreatorKnown is set, the captain's once mStartState has left 0.
bool BoreaInterface::FromLeader(const NetAddress& sender) const
{
    return (mCreatorKnown && netglueAddressSame(sender, mCreatorAddress)) ||
           (mStartState != 0 && netglueAddressSame(sender, mCaptainAddress));
}

void BoreaInterface::PostStatus(const char* text) const
{
    if (mLanMode) {
        lgPostStatusText(text);
    } else {
        mgPostStatusText(text);
    }
}

void BoreaInterface::ConnectToClient(const NetAddress& address)
{
    if (mUseRouting) {
        return;
    }
    BoreaLock peers(mPeersLock);
    // The reference points into the map, so assigning to it below stores the new pipe under its
    // address.
    SocketPipe*& pipe = mPeers[PeerKey(address)];
    if (!pipe) {
        if (!mEngine) {
            // The lookup above has already made an entry with a null pipe. It must go again,
            // because LeaveGame and ResetGame use every mapped pipe without a null test.
            mPeers.erase(PeerKey(address));
            boreaLogPrint("FAIL: BoreaInterface::ConnectToClient, fail ConnectTo");
            return;
        }
        pipe = OpenPipe(MakeSocketAddress(address), mStreamKind, 3);
        mEngine->AddPipe(pipe);
    }
    // HandlePeerPipeClosed recognises a lost captain by this pointer, so it is set for a pipe that
    // was already in the map too.
    if (mStartState == 2 && netglueAddressSame(address, mCaptainAddress)) {
        mCaptainPipe = pipe;
    }
}

void BoreaInterface::MapPeerPipe(SocketPipe* pipe, const NetAddress& address)
{
    if (mUseRouting) {
        return;
    }
    BoreaLock peers(mPeersLock);
    // A later pipe from the same address takes the place of the earlier entry.
    mPeers[PeerKey(address)] = pipe;
}

void BoreaInterface::SendLanBroadcast(const uint8_t* bytes, uint32_t length)
{
    BoreaLock main(mMainLock);
    if (!mLadAdSocket) {
        boreaLogPrint("BoreaInterface::SendLanBroadcast called when mLadAdSocket == NULL");
        return;
    }
    // The command is queued with a copy of its own, not the caller's buffer. A length of 0 still
    // allocates one byte and skips the copy, so null bytes are allowed then.
    auto* copy = new uint8_t[length ? length : 1];
    if (length) {
        std::memcpy(copy, bytes, length);
    }
    mLadAdSocket->AddOutCmd(new BroadcastCmd(copy, int32_t(length), true, netglueAdPort, true));
}

// ---------------------------------------------------------------- pings

void BoreaInterface::SendPing(const NetAddress& address, int32_t kind)
{
    MMsgCommPing ping;
    ping.Encode();
    if (SocketPipe* pipe = SendMsg(MakeSocketAddress(address), ping, mStreamKind, kind == 4 ? 5 : 3)) {
        BoreaLock peers(mPeersLock);
        // Remembered so that HandlePingReply can tell a pipe used for a ping from other pipes. A
        // failed send leaves no record.
        mPingPipes.insert(pipe);
    }
}

void BoreaInterface::HandlePing(SocketPipe* pipe, const MiniMessage& message)
{
    const MMsgCommPing ping(message);
    MMsgCommPingReply reply;
    // The asker's own tick goes back unchanged, so the two machines' clocks need not agree.
    reply.SetStartTick(ping.StartTick());
    reply.Encode();
    if (!SendMsg(pipe, reply, 2)) {
        boreaLogPrint("FAIL: BoreaInterface::HandlePing to send ping reply.");
    }
}

void BoreaInterface::HandlePingReply(SocketPipe* pipe, const MiniMessage& message)
{
    const MMsgCommPingReply reply(message);
    const SocketAddress remote = pipe->Socket().RemoteAddress();
    uint32_t ip;
    // Bytes 4 to 7 hold the IPv4 address and are copied as they stand; bytes 2 and 3 hold the
    // port, high byte first, so 0x08 0xFC is 2300.
    std::memcpy(&ip, &remote[4], 4);
    // A round trip of 400 is reported as 80; one of 120 gives 24 and is raised to the floor of 50.
    const uint32_t value = reply.RoundTripTime() / BOREA_PING_DIVISOR;
    mgPingReplyReceived(netAddressMake(ip, uint16_t(remote[2] << 8 | remote[3])),
                        value < BOREA_PING_FLOOR ? BOREA_PING_FLOOR : value);
    // The pipe of an answered ping has done its work.
    BoreaLock peers(mPeersLock);
    // Only a pipe that SendPing recorded is closed, and only once; a reply on any other pipe
    // leaves it open.
    if (mPingPipes.erase(pipe)) {
        pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
    }
}

// ---------------------------------------------------------------- joining

void BoreaInterface::HandleJoinGame(SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender)
{
    // The state is tested first, so once the start has begun netglueAddPlayer is not even called
    // and the sender is refused.
    const bool accepted = mStartState == 0 && netglueAddPlayer(sender, message.Payload(), message.PayloadLength()) == 1;
    // Mapped before either answer is sent, so a refused sender has its entry as well.
    MapPeerPipe(pipe, sender);
    if (!accepted) {
        boreaLogPrint("BoreaInterface::HandleJoinGame Sent join reject");
        SendPacketTo(&sender, BOREA_JOIN_REJECT, nullptr, 0);
        return;
    }
    boreaLogPrint("BoreaInterface::HandleJoinGame Sent join confirm");
    SendPacketTo(&sender, BOREA_JOIN_CONFIRM, nullptr, 0);
    uint8_t description[NETGLUE_DESCRIPTION_BYTES];
    {
        // The mutex covers only the encoding into a local buffer; the broadcast runs without it.
        std::lock_guard<std::recursive_mutex> hold(netglueDescriptionMutex);
        netglueDescriptionEncode(gameDescription, description);
    }
    BroadcastPacket(BOREA_GAME_DESCRIPTION, description, sizeof description);
}

void BoreaInterface::HandleJoinConfirm(SocketPipe* pipe, const BoreaPacketMsg&, const NetAddress& sender)
{
    MapPeerPipe(pipe, sender);
    netglueJoinAccepted();
}

void BoreaInterface::HandleJoinReject(SocketPipe* pipe, const BoreaPacketMsg&, const NetAddress& sender)
{
    MapPeerPipe(pipe, sender);
    netglueJoinRefused();
}

void BoreaInterface::HandleGameData(SocketPipe*, const BoreaPacketMsg& message, const NetAddress&)
{
    netglueDescriptionReceived(message.Payload(), message.PayloadLength());
}

void BoreaInterface::HandleUpdatePlayer(SocketPipe*, const BoreaPacketMsg& message, const NetAddress& sender)
{
    netglueUpdatePlayer(sender, message.Payload(), message.PayloadLength());
}

void BoreaInterface::HandleGameStart(SocketPipe*, const BoreaPacketMsg& message, const NetAddress&)
{
    mgGameStartReceived(message.Payload(), message.PayloadLength());
    RecordEvent(3);
}

void BoreaInterface::HandleGameDisolved(SocketPipe*, const BoreaPacketMsg&, const NetAddress&)
{
    mgGameDissolved();
}

void BoreaInterface::HandleKickedOutOfGame(SocketPipe*, const BoreaPacketMsg&, const NetAddress&)
{
    mgKickedOut();
}

// Answers the BOREA_CLIENT_RECONNECT that HandlePeerPipeClosed sends. Only the pipe is renewed,
// since a player whose pipe closes in state 2 is not removed from the game.
void BoreaInterface::HandleClientReconnect(SocketPipe* pipe, const BoreaPacketMsg&, const NetAddress& sender)
{
    MapPeerPipe(pipe, sender);
}

// ---------------------------------------------------------------- leaving

void BoreaInterface::HandleLeaveGame(SocketPipe*, const BoreaPacketMsg&, const NetAddress& sender)
{
    if (!mIpx) {
        BoreaLock peers(mPeersLock);
        const auto found = mPeers.find(PeerKey(sender));
        if (found != mPeers.end()) {
            found->second->AddOutCmd(new CloseCmd(false, false, 0, true));
            mPeers.erase(found);
        }
    }
    netglueRemovePlayer(sender);
}

void BoreaInterface::LeaveGame(uint8_t type, const uint8_t* bytes, uint32_t length)
{
    if (gameDescription.numPlayers > 0) {
        // The leader tells everybody; any other player tells only the creator, who sits in row 0.
        // The test for players above keeps an empty description from being read.
        if (LeadsGame()) {
            BroadcastPacket(type, bytes, length);
        } else {
            const NetAddress creator = gameDescription.playerRows[0].address;
            SendPacketTo(&creator, type, bytes, length);
        }
    }
    // The closes are queued after the farewell above. The entries stay in the map until each pipe
    // reports its close, because HandlePeerPipeClosed takes the empty map as the end of the
    // session.
    if (!mUseRouting && !mIpx) {
        BoreaLock peers(mPeersLock);
        for (const auto& [key, pipe] : mPeers) {
            pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
        }
    }
    CloseRoutingServerConnection(0);
    CloseRoutingServerConnection(1);
    mLeaving = true;
}

void BoreaInterface::HandlePeerPipeClosed(SocketPipe* pipe)
{
    BoreaLock peers(mPeersLock);
    NetAddress address{};
    // The map is keyed by address, so a pipe is found by a scan. When it has no entry, the address
    // stays all zero.
    for (auto entry = mPeers.begin(); entry != mPeers.end(); ++entry) {
        if (entry->second == pipe) {
            // The key holds the address and the port (IP) or the node and socket (IPX).
            const int node = mIpx ? 6 : 4;
            // The key is unpacked low byte first. For IP the address is in bits 0 to 31 and bytes
            // 8 and 9 come from bits 32 and 40; for IPX the node fills bits 0 to 47 and they come
            // from bits 48 and 56.
            for (int i = 0; i < node; ++i) {
                address.bytes[i] = uint8_t(entry->first >> (8 * i));
            }
            address.bytes[8] = uint8_t(entry->first >> (8 * node));
            address.bytes[9] = uint8_t(entry->first >> (8 * node + 8));
            mPeers.erase(entry);
            break;
        }
    }
    const bool empty = mPeers.empty();
    const bool wasCaptain = pipe == mCaptainPipe;
    // What is needed from the map has been read; the lock is left before the calls below, as
    // ConnectToClient takes it itself.
    peers.Leave();
    if (LeadsGame() && mStartState != 2) {
        netglueRemovePlayer(address);
    }
    if (wasCaptain && mStartState == 2) {
        // With the counter starting at 0, three losses lead to a reconnect and the fourth ends the
        // game as not ended normally.
        if (mCaptainReconnectTries >= BOREA_CAPTAIN_RECONNECTS) {
            mGameEndedNormally = false;
            RecordGameEnd();
        } else {
            netcmdShowMessage("Lost captain conn...reconnecting");
            // Cleared first, since ConnectToClient fills it again in state 2. The reconnect packet
            // follows the connect, so that there is a pipe for it.
            mCaptainPipe = nullptr;
            ++mCaptainReconnectTries;
            ConnectToClient(mCaptainAddress);
            SendPacketTo(&mCaptainAddress, BOREA_CLIENT_RECONNECT, nullptr, 0);
        }
    }
    if (empty && mLeaving) {
        netglueSessionClosed();
        mLeaving = false;
    }
}

void BoreaInterface::ResetGame()
{
    netCaptainIndex = -1;
    // Must come before mStartState is set to 0 below, or the finished game would not be recorded.
    if (mStartState == 2) {
        mGameEndedNormally = true;
        RecordGameEnd();
    }
    // Back in the lobby in every mode: a LAN captain's next game takes joins.
    mStartState = 0;
    if (!mLanMode) {
        mUseRouting = true;
        mReconnectTries = {};
        // Only the game's connection is closed; the chat room's, index 0, stays up.
        CloseRoutingServerConnection(1);
        NetAddress room{};
        // Over the room's server a player's address is the client id, low byte first, in bytes 0
        // and 1 and again in 8 and 9. Id 300 (0x012C) gives 0x2C, 0x01 in both places.
        room.bytes[0] = room.bytes[8] = uint8_t(mClientId[0]);
        room.bytes[1] = room.bytes[9] = uint8_t(mClientId[0] >> 8);
        netglueMyAddress = room;
    }
    BoreaLock peers(mPeersLock);
    for (const auto& [key, pipe] : mPeers) {
        pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
    }
}

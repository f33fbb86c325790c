// The game-start handshake: every player moves from the lobby's addressing
// to the game's, directly between the machines or through a routing server
// started for the game when some player is behind a firewall.
//
// The captain freezes the description, tells every player where it now
// reaches it (type 144: A the address to reach it at, B its old and C its
// new address); each player moves, answers with its own old and new address
// (type 160), and when all have moved the captain sends the description and
// starts the game.
#include <cstring>

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "net/mg.h"

using namespace QORMisc;

// Finds the row by its old address in the description frozen at the start, but writes the new
// address to the live one. A bit in mMovedRows marks each row taken: after rows 0 and 2 it is 5. A
// repeated move thus returns false, and two rows with the same old address are taken one after the
// other.
bool BoreaInterface::ReplacePlayerAddress(const NetAddress& oldAddress, const NetAddress& newAddress)
{
    std::lock_guard<std::recursive_mutex> hold(netglueDescriptionMutex);
    const int rows = gameDescription.numPlayers < 8 ? gameDescription.numPlayers : 8;
    for (int i = 0; i < rows; ++i) {
        if ((mMovedRows & (1u << i)) == 0 && netglueAddressSame(mStartDescription.playerRows[i].address, oldAddress)) {
            gameDescription.playerRows[i].address = newAddress;
            mMovedRows |= 1u << i;
            return true;
        }
    }
    return false;
}

// The begin-start payload: A, B and C.
static void boreaBeginStartBytes(const NetAddress& a, const NetAddress& b, const NetAddress& c, uint8_t* out)
{
    std::memcpy(out, a.bytes, 12);
    std::memcpy(out + 12, b.bytes, 12);
    std::memcpy(out + 24, c.bytes, 12);
}

// Returns true once the game may start. mStartState is 0 before the handshake, 1 while players are
// moving and 2 when done, so the first call begins the handshake and later calls just report on
// it. LAN games and games of one player need no move.
bool BoreaInterface::CheckGameStart(const uint8_t* chosenFactory)
{
    if (mLanMode || gameDescription.numPlayers <= 1) {
        mStartState = 2;
        return true;
    }
    if (mStartState != 0) {
        return mStartState == 2;
    }
    mgShowConnectingScreen();
    PostStatus("Starting the game...");
    mStartState = 1;
    {
        std::lock_guard<std::recursive_mutex> hold(netglueDescriptionMutex);
        // The copy must be taken before any row is replaced, since old addresses are looked up in
        // it.
        mStartDescription = gameDescription;
    }
    // The captain counts itself. With 3 players the count goes from 1 to 2 and 3 as the two
    // answers arrive, and the third value starts the game.
    mMovedCount = 1;
    mMovedRows = 0;
    if (mStartDescription.anyBehindFirewall) {
        PostStatus("A player is behind a firewall.");
        PostStatus("Starting a server for the game...");
        mUseRouting = true;
        // Nothing is broadcast yet: the players are told in GameServerRegistered, when the new
        // server has given the captain its id.
        StartRoutingServer(u"", u"", nullptr, true, chosenFactory);
        return false;
    }
    PostStatus("Moving the players to the game...");
    uint8_t payload[BOREA_BEGIN_START_BYTES];
    // In direct play A and C are the same, the captain's own machine. The message is built and
    // sent before netglueMyAddress changes below, because B has to be the old address.
    boreaBeginStartBytes(mMyAddress, netglueMyAddress, mMyAddress, payload);
    BroadcastPacket(BOREA_BEGIN_START, payload, sizeof payload);
    RecordEvent(2);
    RecordEvent(3);
    ReplacePlayerAddress(netglueMyAddress, mMyAddress);
    netglueMyAddress = mMyAddress;
    mUseRouting = false;
    return false;
}

void BoreaInterface::HandleBeginStartGame(SocketPipe*, const BoreaPacketMsg& message, const NetAddress&)
{
    boreaLogPrint("BoreaInterface::HandleBeginStartGame");
    mgShowConnectingScreen();
    PostStatus("The captain is starting the game...");
    if (message.PayloadLength() != BOREA_BEGIN_START_BYTES) {
        return;
    }
    NetAddress a, b, c;
    std::memcpy(a.bytes, message.Payload(), 12);
    std::memcpy(b.bytes, message.Payload() + 12, 12);
    std::memcpy(c.bytes, message.Payload() + 24, 12);
    mStartState = 1;
    {
        std::lock_guard<std::recursive_mutex> hold(netglueDescriptionMutex);
        mStartDescription = gameDescription;
    }
    mMovedRows = 0;
    // Moves the captain's row in this player's own description; mMovedRows was cleared first so
    // that no row counts as taken.
    ReplacePlayerAddress(b, c);
    mCaptainAddress = c;
    if (gameDescription.anyBehindFirewall) {
        PostStatus("A player is behind a firewall.");
        PostStatus("Connecting to the game's server...");
        mUseRouting = true;
        SetRouteAddress(1, MakeSocketAddress(a));
        // The answer to the captain waits until the game's server has registered us;
        // GameServerRegistered then sends it to mCaptainAddress.
        ConnectToRoutingServer(mUserName, u"", 1, false);
        return;
    }
    PostStatus("Connecting to the captain...");
    mUseRouting = false;
    // Kept before it is overwritten, because the captain finds our row by the old address.
    const NetAddress oldAddress = netglueMyAddress;
    netglueMyAddress = mMyAddress;
    mStartState = 2;
    ConnectToClient(c);
    uint8_t payload[BOREA_CHANGE_ADDRESS_BYTES];
    std::memcpy(payload, oldAddress.bytes, 12);
    std::memcpy(payload + 12, mMyAddress.bytes, 12);
    SendPacketTo(&c, BOREA_CHANGE_ADDRESS, payload, sizeof payload);
}

void BoreaInterface::HandleChangeAddress(SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender)
{
    boreaLogPrint("BoreaInterface::HandleChangeAddress");
    if (message.PayloadLength() != BOREA_CHANGE_ADDRESS_BYTES) {
        return;
    }
    NetAddress oldAddress, newAddress;
    std::memcpy(oldAddress.bytes, message.Payload(), 12);
    std::memcpy(newAddress.bytes, message.Payload() + 12, 12);
    // A player moves only itself: the new address is the machine it speaks from.
    if (!netglueAddressSame(newAddress, sender)) {
        boreaLogPrint("BoreaInterface::HandleChangeAddress A move to another machine ignored.");
        return;
    }
    // False for an unknown old address or a row that has already moved, so a repeated message is
    // not counted twice.
    if (!ReplacePlayerAddress(oldAddress, newAddress)) {
        return;
    }
    MapPeerPipe(pipe, newAddress);
    // Players who do not lead the game stop here, having updated the row and the pipe; the count
    // is the captain's.
    if (mStartState != 1 || !LeadsGame()) {
        return;
    }
    PostStatus("A player has moved to the game.");
    if (++mMovedCount < gameDescription.numPlayers) {
        return;
    }
    mStartState = 2;
    uint8_t description[NETGLUE_DESCRIPTION_BYTES];
    {
        std::lock_guard<std::recursive_mutex> hold(netglueDescriptionMutex);
        netglueDescriptionEncode(gameDescription, description);
    }
    // The description now holds the new addresses. It is encoded under the lock, sent after the
    // lock is released, and goes out before the captain's own game starts.
    BroadcastPacket(BOREA_GAME_DESCRIPTION, description, sizeof description);
    mgStartGameNow();
}

void BoreaInterface::GameServerRegistered(const NetAddress& gameId)
{
    NetAddress roomId{};
    roomId.bytes[0] = roomId.bytes[8] = uint8_t(mClientId[0]);
    roomId.bytes[1] = roomId.bytes[9] = uint8_t(mClientId[0] >> 8);
    // The captain stays in state 1 and waits for the answers in HandleChangeAddress. Another
    // player is done with its part once its move is sent.
    if (LeadsGame()) {
        PostStatus("The game's server is ready.");
        const SocketAddress route = RouteAddress(1);
        uint32_t ip;
        std::memcpy(&ip, &route[4], 4);
        // The route holds the port high byte first at bytes 2-3 and the IP at bytes 4-7. Port
        // bytes 17 70 in hex give 0x1770, which is 6000.
        const NetAddress server = netAddressMake(ip, uint16_t(route[2] << 8 | route[3]));
        uint8_t payload[BOREA_BEGIN_START_BYTES];
        boreaBeginStartBytes(server, roomId, gameId, payload);
        BroadcastPacket(BOREA_BEGIN_START, payload, sizeof payload);
        ReplacePlayerAddress(roomId, gameId);
        RecordEvent(2);
        RecordEvent(3);
    } else {
        PostStatus("Connected to the game's server.");
        mStartState = 2;
        uint8_t payload[BOREA_CHANGE_ADDRESS_BYTES];
        std::memcpy(payload, roomId.bytes, 12);
        std::memcpy(payload + 12, gameId.bytes, 12);
        SendPacketTo(&mCaptainAddress, BOREA_CHANGE_ADDRESS, payload, sizeof payload);
    }
    netglueMyAddress = gameId;
}

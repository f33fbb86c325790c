// The game transport's receiving side: a game packet goes to the lockstep
// layer with the player whose machine sent it; every other type only when it
// names this machine's game, then to its handler.
#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

struct BoreaPeerRow {
    uint8_t type;
    BoreaInterface::PeerHandler handler; // null: known, and without effect
    bool fromLeader;                     // only the game's creator or captain sends it
};

const BoreaPeerRow boreaPeerTable[] = {
    {BOREA_JOIN_REQUEST, &BoreaInterface::HandleJoinGame, false},
    {BOREA_JOIN_CONFIRM, &BoreaInterface::HandleJoinConfirm, true},
    {BOREA_JOIN_REJECT, &BoreaInterface::HandleJoinReject, true},
    {BOREA_GAME_DESCRIPTION, &BoreaInterface::HandleGameData, true},
    {BOREA_PLAYER_LEAVING, &BoreaInterface::HandleLeaveGame, false},
    {BOREA_GAME_START, &BoreaInterface::HandleGameStart, true},
    {BOREA_GAME_DISSOLVED, &BoreaInterface::HandleGameDisolved, true},
    {BOREA_PLAYER_OPTIONS, &BoreaInterface::HandleUpdatePlayer, false},
    {BOREA_BEGIN_START, &BoreaInterface::HandleBeginStartGame, true},
    {BOREA_CHANGE_ADDRESS, &BoreaInterface::HandleChangeAddress, false},
    {BOREA_REQUEST_PACKETS, nullptr, false},
    {BOREA_CLIENT_RECONNECT, &BoreaInterface::HandleClientReconnect, false},
    {BOREA_KICKED, &BoreaInterface::HandleKickedOutOfGame, true},
};

} // namespace

// The row of the live description that sender's machine holds: -1 when
// several rows share the machine (the packet's own sender field then
// decides), -2 when none does.
static int32_t boreaSenderRow(const NetAddress& sender)
{
    int32_t found = -2;
    const int rows = gameDescription.numPlayers < 8 ? gameDescription.numPlayers : 8;
    for (int i = 0; i < rows; ++i) {
        if (netglueAddressSame(gameDescription.playerRows[i].address, sender)) {
            found = found == -2 ? i : -1;
        }
    }
    return found;
}

void BoreaInterface::HandlePeerMsg(SocketPipe* pipe, const MiniMessage& received)
{
    const bool gamePacket = received.MessageType() == BOREA_GAME_PACKET;
    boreaGuarded(gamePacket ? "HandleGameMsg" : "HandlePeerMsg", [&] {
        const BoreaPacketMsg message(received);
        const NetAddress sender = SenderAddress(pipe);
        if (gamePacket) {
            // Lockstep packets come only from the machines of the game.
            const int32_t row = boreaSenderRow(sender);
            if (row == -2) {
                boreaLogPrint("BoreaInterface::HandleGameMsg Game packet from %s, who has no row in the game, "
                              "dropped.",
                              AddressText(MakeSocketAddress(sender)));
                return;
            }
            netgluePacketReceived(message.Payload(), message.PayloadLength(), row);
            return;
        }
        if (message.GameName() != boreaCurrentGameName()) {
            return;
        }
        const uint8_t type = message.TransportType();
        boreaLogPrint("BoreaInterface::HandlePeerMsg Got message type %d", int(type));
        for (const BoreaPeerRow& row : boreaPeerTable) {
            if (row.type == type) {
                if (row.fromLeader && !FromLeader(sender)) {
                    boreaLogPrint("BoreaInterface::HandlePeerMsg Message type %d from %s, who leads no game here, "
                                  "dropped.",
                                  int(type), AddressText(MakeSocketAddress(sender)));
                } else if (row.handler) {
                    (this->*row.handler)(pipe, message, sender);
                }
                return;
            }
        }
        boreaLogPrint("BoreaInterface::HandlePeerMsg Got Unknown borea message, bad Ostravine message type!");
    });
}

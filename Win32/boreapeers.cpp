// Peer connections and pings of the glue object: the connection to a player
// is built; the transport handlers and the pings stand in until the protocol
// is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

using namespace QORMisc;

void BoreaInterface::ConnectToClient(const NetAddress& address)
{
    if (mUseRouting) {
        return;
    }
    BoreaLock peers(mPeersLock);
    SocketPipe*& pipe = mPeers[PeerKey(address)];
    if (!pipe) {
        if (!mEngine) {
            mPeers.erase(PeerKey(address));
            boreaLogPrint("FAIL: BoreaInterface::ConnectToClient, fail ConnectTo");
            return;
        }
        pipe = OpenPipe(MakeSocketAddress(address), mStreamKind, 3);
        mEngine->AddPipe(pipe);
    }
    if (mStartState == 2 && netglueAddressSame(address, mCaptainAddress)) {
        mCaptainPipe = pipe;
    }
}

void BoreaInterface::HandlePing(SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandlePingReply(SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandlePeerPipeClosed(SocketPipe*)
{
    BOREA_STANDIN();
}

#define BOREA_PEER_STANDIN(name)                                                                                       \
    void BoreaInterface::name(SocketPipe*, const BoreaPacketMsg&, const NetAddress&)                                   \
    {                                                                                                                  \
        BOREA_STANDIN();                                                                                               \
    }
BOREA_PEER_STANDIN(HandleJoinGame)
BOREA_PEER_STANDIN(HandleJoinConfirm)
BOREA_PEER_STANDIN(HandleJoinReject)
BOREA_PEER_STANDIN(HandleGameData)
BOREA_PEER_STANDIN(HandleLeaveGame)
BOREA_PEER_STANDIN(HandleGameStart)
BOREA_PEER_STANDIN(HandleGameDisolved)
BOREA_PEER_STANDIN(HandleUpdatePlayer)
BOREA_PEER_STANDIN(HandleBeginStartGame)
BOREA_PEER_STANDIN(HandleChangeAddress)
BOREA_PEER_STANDIN(HandleClientReconnect)
BOREA_PEER_STANDIN(HandleKickedOutOfGame)

// Receive routing and close handling of the glue object.
//
// A received message goes by its first byte (the header type): 3 or 4 a
// mini message, 5 or 6 a small message (4 and 6 encrypted: opened first,
// dropped when they do not open), 7 or 8 discarded, anything else a T
// message with an 8-byte header (2 marks an encrypted one, no longer used).
// Then by service, message type and the role of the pipe it came on:
//
//   T 1      types 5 and 6, or on the directory or factory ping pipe; 15 restarts the directory
//   T 201    on the auth pipe: 2 key block, 4 login reply, 32 challenge
//   T 203    on a directory, factory or routing pipe: 51 and 53 of the peer login
//   small 1  15 the new chat room's registration
//   small 2  3 on the directory pipe: the directory reply
//   small 3  2 the firewall reply
//   small 5  3 on the factory pipe: the routing server started
//   mini 1   5 ping, 6 ping reply (the factory ping's on its pipe)
//   mini 2   on a routing pipe, by type (7 and 23 ignored)
//   mini 226 (plain only as types 80 and 81) and 227: game transport
// Anything else is logged and dropped; the pipe stays.
#include <cstring>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "net/mg.h"
#include "net/netcmd.h"

using namespace QORMisc;
using namespace QORMsg;

// Gives 0 for the chat room's connection, 1 for the game's and -1 for any other pipe. The null
// test is needed because an unused slot is null too and would match.
int BoreaInterface::RouteIndexOf(SocketPipe* pipe) const
{
    if (!pipe) {
        return -1;
    }
    return pipe == mRoutePipe[0] ? 0 : pipe == mRoutePipe[1] ? 1 : -1;
}

bool BoreaInterface::IsPeerPipe(SocketPipe* pipe)
{
    BoreaLock hold(mPeersLock);
    for (const auto& [key, peer] : mPeers) {
        if (peer == pipe) {
            return true;
        }
    }
    return false;
}

// With closing set, the call comes from HandleCloseCmd, which is emptying the pipe's finished
// commands: no new receive is queued and the close is not started a second time.
void BoreaInterface::HandleRecvCmd(SocketPipe* pipe, PipeCmd* command, bool closing)
{
    auto* receive = dynamic_cast<RecvPrefCmd*>(command);
    if (!receive) {
        boreaLogPrint("BoreaInterface::HandleRecvCmd Corrupt command discarded, bad conversion!");
        return;
    }
    // Zero bytes is how a stream reports that the other side has ended it. HandleCloseCmd deletes
    // the pipe, so nothing here may use it afterwards.
    if (receive->bytesReceived <= 0 || !receive->buffer) {
        boreaLogPrint("BoreaInterface::HandleRecvCmd Empty buffer, pipe closed!");
        if (!closing) {
            HandleCloseCmd(pipe);
        }
        return;
    }
    if (!closing) {
        // The next receive is queued before this message is looked at, with the same prefix kind,
        // so the pipe goes on reading even when the message is dropped below.
        pipe->AddInCmd(new RecvPrefCmd(true, receive->prefixKind, false));
    }
    const uint8_t* bytes = receive->buffer;
    const uint32_t length = uint32_t(receive->bytesReceived);
    // The length is at least 1 here, so the first byte can be read. Each handler tests the length
    // that its own header needs.
    switch (WireFormOf(bytes[0])) {
    case WireForm::Mini:
    case WireForm::EncryptedMini: HandleMiniMsg(pipe, bytes, length); break;
    case WireForm::Small:
    case WireForm::EncryptedSmall: HandleSmallMsg(pipe, bytes, length); break;
    case WireForm::Discarded:
        boreaLogPrint("BoreaInterface::HandleRecvCmd Command discarded.  Message received with unused header type.");
        break;
    default: HandleBoreaMsg(pipe, bytes, length); break;
    }
}

void BoreaInterface::HandleBoreaMsg(SocketPipe* pipe, const uint8_t* bytes, uint32_t length)
{
    if (length < 8) {
        boreaLogPrint("BoreaInterface::HandleBoreaMsg Corrupt Borea Message discarded, bad length!");
        return;
    }
    if (bytes[0] == 2) {
        boreaLogPrint("DecryptTMessage FAIL: We no longer use encrypted TMessages!");
        return;
    }
    const TMessage message(length, bytes);
    // The handlers below run with this lock held, so the pipe roles they are chosen by cannot
    // change under them.
    BoreaLock hold(mMainLock);
    boreaGuarded("HandleBoreaMsg", [&] {
        const uint32_t type = message.MessageType();
        switch (message.ServiceType()) {
        case 1:
            // Types 5 and 6 pass this test on any pipe but have no branch of their own, so they
            // end in the log line for unknown types. Type 15 has to come on the directory or
            // factory ping pipe.
            if (type != 5 && type != 6 && pipe != mDirPipe && pipe != mFactPingPipe) {
                boreaLogPrint("Boreainterface::HandleBoreaMsg unexpected CommonService message discarded.");
            } else if (type == 15) {
                // Key and pipe are forgotten before the new request. The old pipe then no longer
                // equals mDirPipe, so its close does not start DirFailOver.
                mDirSessionKey.reset();
                mDirPipe = nullptr;
                RequestDirectory();
            } else {
                boreaLogPrint("BoreaInterface::HandleBoreaMsg Got Unknown borea message, bad CommonService message "
                              "type %d!",
                              int(type));
            }
            break;
        case 201:
            // Only the present auth pipe counts. A late answer on a pipe that has been replaced is
            // dropped here.
            if (pipe != mAuthPipe) {
                boreaLogPrint("BoreaInterface::HandleBoreaMsg AuthServer msg on non-auth pipe discared!");
            } else if (type == 2) {
                AuthHandleGetPubKeysReply(pipe, message);
            } else if (type == 4) {
                AuthHandleLoginReply(pipe, message);
            } else if (type == 32) {
                AuthHandleChallenge(pipe, message);
            } else {
                boreaLogPrint("BoreaInterface::HandleBoreaMsg Got Unknown borea message, bad Auth message type %d!",
                              int(type));
            }
            break;
        case 203:
            // Directory, factory and routing servers share one peer login, so the handlers get the
            // pipe and can tell from it which connection is meant.
            if (pipe != mDirPipe && pipe != mFactPipe && RouteIndexOf(pipe) < 0) {
                boreaLogPrint("BoreaInterface::HandleBoreaMsg Auth1PeerToPeer msg on non dir/fact/route pipe "
                              "discarded.");
            } else if (type == 51) {
                PeerHandleChallenge(pipe, message);
            } else if (type == 53) {
                PeerHandleComplete(pipe, message);
            } else {
                boreaLogPrint("BoreaInterface::HandleBoreaMsg got unkonw Auth1PeerToPeer message.");
            }
            break;
        default: boreaLogPrint("BoreaInterface::HandleBoreaMsg Got Unknown borea message, bad service type!"); break;
        }
    });
}

void BoreaInterface::HandleSmallMsg(SocketPipe* pipe, const uint8_t* bytes, uint32_t length)
{
    // Five is also the least size that DecryptMessage accepts for a small message it has opened.
    if (length < 5) {
        boreaLogPrint("BoreaInterface::HandleSmallMsg Corrupt MiniMessage discarded, bad length!");
        return;
    }
    boreaGuarded("HandleSmallMsg", [&] {
        std::unique_ptr<BaseMessage> plain;
        if (WireFormOf(bytes[0]) == WireForm::EncryptedSmall) {
            // DecryptMessage has already logged the failure and, where the connection calls for
            // it, dropped the session key, so there is nothing left to do here.
            if (!DecryptMessage(pipe, bytes, length, plain)) {
                return;
            }
        } else {
            plain = std::make_unique<SmallMessage>(length, bytes);
        }
        // From here on a plain and an opened message take the same path, with service and type
        // read from the plain form.
        const SmallMessage message(*plain);
        const uint32_t service = message.ServiceType(), type = message.MessageType();
        BoreaLock hold(mMainLock);
        // Both roles are read under one hold of the lock, which is left before the handlers run:
        // HandleStartRoutingReply and HandleRoutingRegisterReply take it themselves.
        const bool onDirPipe = pipe == mDirPipe, onFactPipe = pipe == mFactPipe;
        hold.Leave();
        switch (service) {
        case 1:
            // The pipe is not tested here, because HandleRoutingRegisterReply itself refuses a
            // reply that is not from the room's connection.
            if (type == 15) {
                HandleRoutingRegisterReply(pipe, message);
            } else {
                boreaLogPrint("BoreaInterface::HandleSmallMsg Got Unknown small message, bad Common message type %d!",
                              int(type));
            }
            break;
        case 2:
            if (type != 3) {
                boreaLogPrint("BoreaInterface::HandleSmallMsg Got Unknown small message, bad DirServer message type "
                              "%d!",
                              int(type));
            } else if (!onDirPipe) {
                boreaLogPrint("BoreaInterface::HandleSmallMsg DirServer msg on non-dir pipe discarded!");
            } else {
                HandleDirMultiEntityReply(pipe, message);
            }
            break;
        case 3:
            if (type == 2) {
                HandleFirewallResponse(pipe, message);
            } else {
                boreaLogPrint("BoreaInterface::HandleSmallMsg Got Unknown small message, bad Firewall message type "
                              "%d!",
                              int(type));
            }
            break;
        case 5:
            if (type != 3) {
                boreaLogPrint("BoreaInterface::HandleSmallMsg Got Unknown small message, bad FactoryServer message "
                              "type %d!",
                              int(type));
            } else if (!onFactPipe) {
                // A reply from a factory that StartRoutingServer has since given up ends here, so
                // it cannot set the route of the newer attempt.
                boreaLogPrint("BoreaInterface::HandleSmallMsg FactoryServer msg on non-fact pipe discarded!");
            } else {
                HandleStartRoutingReply(pipe, message);
            }
            break;
        default:
            boreaLogPrint("BoreaInterface::HandleSmallMsg Got Unknown small message!  Service type %d, Message type %d",
                          int(service), int(type));
            break;
        }
    });
}

// The routing messages the glue handles, by message type.
struct BoreaRoutingRow {
    uint32_t type;
    // Called with the pipe, the message and the connection index, so one handler can serve both
    // the room's and the game's connection.
    BoreaInterface::RoutingHandler handler;
};

// Searched from the top, and the first matching row wins, so a type may have only one row. The
// order of the rows does not matter otherwise.
static const BoreaRoutingRow boreaRoutingTable[] = {
    {9, &BoreaInterface::HandleRoutingCreateDataObject},
    {11, &BoreaInterface::HandleRoutingDeleteDataObject},
    {16, &BoreaInterface::HandleRoutingGetClientListReply},
    {26, &BoreaInterface::HandleRoutingPeerData},
    {27, &BoreaInterface::HandleRoutingPeerDataMultiple},
    {29, &BoreaInterface::HandleRoutingReadDataObjectReply},
    {32, &BoreaInterface::HandleRoutingRegisterClientReply},
    {35, &BoreaInterface::HandleRoutingReplaceDataObject},
    {40, &BoreaInterface::HandleRoutingStatusReply},
    {51, &BoreaInterface::HandleRoutingGroupChange},
    {52, &BoreaInterface::HandleRoutingGroupChangeEx},
    {54, &BoreaInterface::HandleRoutingPeerChat},
};

void BoreaInterface::HandleMiniMsg(SocketPipe* pipe, const uint8_t* bytes, uint32_t length)
{
    // The three bytes are header type, service and message type. The next test reads bytes 1 and
    // 2, so this one must come first.
    if (length < 3) {
        boreaLogPrint("BoreaInterface::HandleMiniMsg Corrupt MiniMessage discarded, bad length!");
        return;
    }
    // Looks at the wire form, before anything is opened. The bytes 3, 226, 80 pass, while 3, 226,
    // 7 are dropped. An encrypted message is not judged here, as its bytes 1 and 2 are not yet
    // service and type.
    if (WireFormOf(bytes[0]) == WireForm::Mini && bytes[1] == 226 && bytes[2] != 80 && bytes[2] != 81) {
        boreaLogPrint("BoreaInterface::HandleMiniMsg Unencrypted game msg dropped!");
        return;
    }
    boreaGuarded("HandleMiniMsg", [&] {
        std::unique_ptr<BaseMessage> plain;
        if (WireFormOf(bytes[0]) == WireForm::EncryptedMini) {
            if (!DecryptMessage(pipe, bytes, length, plain)) {
                return;
            }
        } else {
            plain = std::make_unique<MiniMessage>(length, bytes);
        }
        const MiniMessage message(*plain);
        const uint32_t service = message.ServiceType(), type = message.MessageType();
        switch (service) {
        case 1:
            if (type == 5) {
                HandlePing(pipe, message);
            } else if (type == 6) {
                BoreaLock hold(mMainLock);
                // The factory ping and the pings between players are answered by the same message;
                // only the pipe tells them apart.
                const bool factoryPing = pipe == mFactPingPipe;
                hold.Leave();
                if (factoryPing) {
                    PingHandleReply(pipe, message);
                } else {
                    HandlePingReply(pipe, message);
                }
            } else {
                boreaLogPrint("BoreaInterface::HandleMiniMsg Got Unknown mini message, bad Common message type %d!",
                              int(type));
            }
            break;
        case 2: {
            BoreaLock hold(mRoutingLock);
            // Besides filtering out other pipes, the index tells the row's handler which routing
            // connection is speaking.
            const int index = RouteIndexOf(pipe);
            hold.Leave();
            if (index < 0) {
                boreaLogPrint("BoreaInterface::HandleMiniMsg RoutingServer msg on non-route pipe discarded!");
                break;
            }
            // Left out before the search, so that these two do not fill the log as unknown types.
            if (type == 7 || type == 23) {
                break;
            }
            for (const BoreaRoutingRow& row : boreaRoutingTable) {
                if (row.type == type) {
                    (this->*row.handler)(pipe, message, index);
                    // Leaves only the guarded lambda. The log line below is thus reached only when
                    // no row matched.
                    return;
                }
            }
            boreaLogPrint("BoreaInterface::HandleMiniMsg Got Unknown mini message, bad RoutingServer message type %d!",
                          int(type));
            break;
        }
        case 226:
        case 227: HandlePeerMsg(pipe, message); break;
        default:
            boreaLogPrint("BoreaInterface::HandleMiniMsg Got Unknown mini message! (service %d, message %d)",
                          int(service), int(type));
            break;
        }
    });
}

void BoreaInterface::HandleCloseCmd(SocketPipe* pipe)
{
    // Address and error are read first, while the pipe still exists; it is deleted at the end of
    // this method.
    const SocketAddress remote = pipe->Socket().RemoteAddress();
    boreaLogPrint("BoreaInterface::HandleCloseCmd Got closed pipe with error %s (%s:%d)",
                  EasySocket::ErrorName(pipe->LastError()), AddressText(remote), remote[2] << 8 | remote[3]);
    // One datagram larger than the receive buffer: the socket stays.
    if (pipe == mLadAdSocket && pipe->Killed() && pipe->LastError() == ES_WSAEMSGSIZE) {
        // Returning here keeps mLadAdSocket and skips the teardown below, so one oversized
        // datagram does not end the LAN advertisements.
        pipe->ClearError();
        return;
    }
    // Messages that arrived before the close are still handled, and this has to happen while the
    // role pointers are set, or the handlers would discard them as coming from the wrong pipe.
    while (std::unique_ptr<PipeCmd> finished = pipe->PopDoneCmd()) {
        if (finished->type == CMD_RECV_PREF) {
            HandleRecvCmd(pipe, finished.get(), true);
        }
    }
    boreaGuarded("HandleCloseCmd", [&] {
        BoreaLock main(mMainLock);
        if (pipe == mAuthPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd AuthPipe closed unexpectedly!");
            // The same order holds for each server below: the pointer is cleared first, then the
            // lock left, then the failover run. Clearing it later could wipe out a pipe that the
            // failover has just opened.
            mAuthPipe = nullptr;
            main.Leave();
            AuthFailOver();
        } else if (pipe == mDirPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd DirPipe closed unexpectedly!");
            mDirPipe = nullptr;
            main.Leave();
            DirFailOver();
        } else if (pipe == mEventPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd EventPipe closed unexpectedly!");
            // The event pipe has no failover here; neither has the LAN advertisement socket below.
            mEventPipe = nullptr;
        } else if (pipe == mFactPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd FactPipe closed unexpectedly!");
            mFactPipe = nullptr;
            main.Leave();
            FactFailOver();
        } else if (pipe == mFirewallPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd FirewallPipe closed unexpectedly!");
            mFirewallPipe = nullptr;
            main.Leave();
            FirewallFailOver();
        } else if (pipe == mFactPingPipe) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd FactPingPipe closed unexpectedly!");
            mFactPingPipe = nullptr;
            main.Leave();
            // A lost ping pipe simply starts the factory ping again.
            PingFactServer();
        } else if (pipe == mLadAdSocket) {
            boreaLogPrint("BoreaInterface::HandleCloseCmd RoutingInfoPipe closed! (Error: %d)", int(pipe->LastError()));
            mLadAdSocket = nullptr;
        } else {
            // The main lock is left first, as the routing and peer handling takes locks of its own
            // and can lead back into ConnectToRoutingServer.
            main.Leave();
            CloseRoutingOrPeerPipe(pipe);
        }
    });
    if (pipe == mListenPipe) {
        mListenPipe = nullptr;
    }
    if (pipe == mTimerPipe) {
        mTimerPipe = nullptr;
    }
    BoreaLock main(mMainLock);
    // The pipe leaves the accepted set before it is deleted, so the set never holds a dead
    // pointer.
    mAccepted.erase(pipe);
    main.Leave();
    // Last of all, since everything above compares or uses the pipe. Callers must not touch it
    // after this method returns.
    mEngine->CloseAndDeletePipe(pipe);
}

void BoreaInterface::CloseRoutingOrPeerPipe(SocketPipe* pipe)
{
    BoreaLock routing(mRoutingLock);
    const int index = RouteIndexOf(pipe);
    if (index == 0) {
        boreaLogPrint("BoreaInterface::HandleCloseCmd RoutePipe closed unexpectedly!");
        // The room is not reconnected. Its pending list is cleared because the replies it waits
        // for cannot arrive any more.
        mRoutePipe[0] = nullptr;
        mRegisterRoomPending = false;
        mPending[0].clear();
        routing.Leave();
        chatRoomClosed();
    } else if (index == 1) {
        boreaLogPrint("BoreaInterface::HandleCloseCmd Game RoutePipe closed unexpectedly!");
        netcmdShowMessage("Lost connection...reconnecting");
        mRoutePipe[1] = nullptr;
        mPending[1].clear();
        // Three losses of the game's connection are answered with a reconnect and the next one
        // ends the game as not ended normally. ResetGame sets the count back to 0 outside LAN
        // mode.
        if (mReconnectTries[1] >= 3) {
            routing.Leave();
            mGameEndedNormally = false;
            RecordGameEnd();
        } else {
            ++mReconnectTries[1];
            // The count is raised under the lock, which is then left, because the reconnect goes
            // through ConnectToRoutingServer and its locks.
            routing.Leave();
            ReconnectRoutingServer(1);
        }
    } else if (IsPeerPipe(pipe)) {
        routing.Leave();
        boreaLogPrint("BoreaInterface::HandleCloseCmd Client pipe closed!");
        HandlePeerPipeClosed(pipe);
        // No entry of the map may outlive its pipe.
        BoreaLock peers(mPeersLock);
        // HandlePeerPipeClosed stops at the first entry it finds, so a pipe mapped under two
        // addresses would otherwise leave one behind.
        std::erase_if(mPeers, [pipe](const auto& entry) { return entry.second == pipe; });
    }
    // If HandlePeerPipeClosed has already connected to the captain again, mCaptainPipe holds the
    // new pipe, the comparison fails and the new pipe is kept.
    if (pipe == mCaptainPipe) {
        mCaptainPipe = nullptr;
    }
}

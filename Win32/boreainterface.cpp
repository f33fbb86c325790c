// The glue object's lifetime, its service thread and the low-level sends.
#include "Win32/boreainterface.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Win32/borealog.h"
#include "lib/common/TickCount.h"
#include "lib/crypt/CryptKeyBase.h"
#include "net/lg.h"
#include "platform/entropy.h"

using namespace QORMisc;

// Creates and tears down the session object, queues outgoing messages and runs the loop that
// handles finished socket commands. A send becomes a chain of commands on a pipe; the engine
// carries them out when ServicePipes is called, and ThreadProcess picks up each completion and
// passes it to Dispatch. StartThread must build the engine before the loop runs, and StopThread
// must end the loop before the engine goes. Pipes are filled with their first commands before they
// are given to the engine.
BoreaInterface* gBorea = nullptr;

// With enter false the guard starts out holding nothing, and both Leave and the destructor then do
// nothing.
BoreaLock::BoreaLock(std::recursive_mutex& lock, bool enter) : mLock(lock)
{
    if (enter) {
        mLock.lock();
        mHeld = 1;
    }
}

BoreaLock::~BoreaLock()
{
    while (mHeld > 0) {
        Leave();
    }
}

// The count makes an early Leave compatible with the destructor: once mHeld is 0, the mutex is not
// unlocked again.
void BoreaLock::Leave()
{
    if (mHeld > 0) {
        --mHeld;
        mLock.unlock();
    }
}

// The LAN game key setting: 16 hexadecimal digits, the bytes in stored order.
static bool boreaParseGameKey(const char* text, uint8_t key[8])
{
    if (std::strlen(text) != 16) {
        return false;
    }
    // Each character is checked because strtoul alone would also take a sign or leading space,
    // such as "+5", as a valid pair.
    for (int i = 0; i < 16; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    // Two digits make one byte, in reading order: a text starting "1A2B" gives key[0] = 0x1A and
    // key[1] = 0x2B.
    for (int i = 0; i < 8; ++i) {
        char pair[3] = {text[2 * i], text[2 * i + 1], 0};
        key[i] = uint8_t(std::strtoul(pair, nullptr, 16));
    }
    return true;
}

// A waited-on event that goes with the command waiting on it: whether the
// command is handled or the pipe is drained, the event is freed exactly once.
class BoreaWaitCmd : public WaitForEventCmd {
public:
    explicit BoreaWaitCmd(QORCommon::Event* event) : WaitForEventCmd(event, false, false) {}
    ~BoreaWaitCmd() override { delete event; }
};

// The two flags are independent: ip picks the socket kinds, while lan decides where the game key
// comes from and whether routing servers are used.
BoreaInterface::BoreaInterface(bool lan, bool ip) : ThreadBase("BoreaInterface")
{
    if (ip) {
        mIpx = false;
        mDatagramKind = SOCKET_UDP;
        mStreamKind = SOCKET_TCP;
    } else {
        mIpx = true;
        mDatagramKind = SOCKET_IPX;
        mStreamKind = SOCKET_SPX;
    }
    if (lan) {
        mUseRouting = false;
        mLanMode = true;
        uint8_t key[8];
        if (!boreaParseGameKey(netglueLanGameKey, key)) {
            boreaLogPrint("BoreaInterface::BoreaInterface The LAN game key setting is not 16 hexadecimal digits; "
                          "using the default.");
            boreaParseGameKey(NETGLUE_LAN_GAME_KEY_DEFAULT, key);
        }
        mGameKey.Create(sizeof key, key);
    } else {
        mLanMode = false;
        mGameKey.Create(8);
        // A value from 0 to 9 taken from the clock, so sessions begun in different seconds can
        // start at different servers. It is chosen before the lists are known and may exceed their
        // counts, so it has to be reduced before use, as FirewallDetect does.
        const int32_t start = int32_t(std::time(nullptr) % 10);
        mFactIndex = start;
        mFirewallIndex = start;
        mAuthIndex = start;
    }
}

BoreaInterface::~BoreaInterface()
{
    // The thread runs a method of this object and uses its members, so it must be stopped before
    // they are destroyed.
    StopThread();
    QORCrypt::WipeText(mUserName);
    QORCrypt::WipeText(mPassword);
    QORCrypt::WipeText(mNewPassword);
}

bool BoreaInterface::ProtocolAvailable()
{
    EasySocket probe(mStreamKind);
    // Port 0 leaves the choice to the system, so a port already in use does not make the protocol
    // look unavailable.
    int32_t rc = probe.Bind(0, false);
    if (rc != ES_NO_ERROR) {
        boreaLogPrint("BoreaInterface::ProtocolAvailable %s is not available here (%s).", mIpx ? "IPX/SPX" : "TCP/IP",
                      EasySocket::ErrorName(rc));
        return false;
    }
    return true;
}

// A call while the thread runs changes nothing and returns its id. Otherwise the engine is made
// first, because ThreadProcess uses it from its first step.
uint32_t BoreaInterface::StartThread()
{
    if (Running()) {
        return ThreadId();
    }
    mEngine = std::make_unique<EasySocketEngine>(1, 10, false);
    mTimerPipe = new SocketPipe();
    mEngine->AddPipe(mTimerPipe);
    return ThreadBase::StartThread();
}

void BoreaInterface::StopThread()
{
    // Without an engine there is nothing to stop, so the destructor may call this again after an
    // explicit stop.
    if (!mEngine) {
        return;
    }
    // The logout report needs the engine and its event pipe, so it comes before any of the
    // shutdown.
    if (!mLanMode && Running()) {
        RecordLogout();
    }
    // The flag goes up before the wake: the loop waits without a time limit, and if woken first it
    // could find the flag still down and wait again.
    StopEvent().Set();
    mEngine->Wake();
    ThreadBase::StopThread();
    mEngine.reset();
    // The pipes went with the engine, so these pointers must not outlive it.
    mAuthPipe = mDirPipe = mEventPipe = mFactPipe = nullptr;
    mRoutePipe = {};
    mLadAdSocket = mTimerPipe = mFirewallPipe = mFactPingPipe = mCaptainPipe = mListenPipe = nullptr;
    BoreaLock main(mMainLock);
    mAccepted.clear();
    // The main lock is left before the peers lock is taken, which keeps the rule that only the
    // factory lock is taken while main is held.
    main.Leave();
    BoreaLock hold(mPeersLock);
    mPeers.clear();
}

int32_t BoreaInterface::ServicePipes()
{
    return mEngine ? mEngine->ServiceAllPipes() : 0;
}

void BoreaInterface::CancelGameStart()
{
    // Only state 1 can be cancelled; in any other state the call has no effect.
    if (mStartState == 1) {
        mStartState = 0;
    }
}

NetAddress BoreaInterface::GetMyAddress()
{
    if (mBehindFirewall) {
        const SocketAddress route = RouteAddress(0);
        uint32_t ip;
        std::memcpy(&ip, &route[4], 4);
        // The port is stored high byte first, so bytes 0x1F and 0x90 give 8080.
        return netAddressMake(ip, uint16_t(route[2] << 8 | route[3]));
    }
    return mMyAddress;
}

const char* BoreaInterface::AddressText(const SocketAddress& address)
{
    thread_local char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d:%d", address[4], address[5], address[6], address[7],
                  address[2] << 8 | address[3]);
    return text;
}

SocketAddress BoreaInterface::MakeSocketAddress(const NetAddress& address) const
{
    SocketAddress out{};
    const uint16_t port = netAddressPort(address);
    if (mIpx) {
        NodeIdBytes node;
        std::memcpy(node.data(), address.bytes, 6);
        EasySocket::MakeIpxAddress(out, node, port);
    } else {
        // Family 2 is AF_INET; the port follows in network order, so 8080 is written as 0x1F,
        // 0x90.
        out[0] = 2;
        out[2] = uint8_t(port >> 8);
        out[3] = uint8_t(port);
        std::memcpy(&out[4], address.bytes, 4);
    }
    return out;
}

// ---------------------------------------------------------------- sending

bool BoreaInterface::SendMsg(SocketPipe* pipe, QORMsg::BaseMessage& message, int prefixSize)
{
    if (!pipe) {
        return false;
    }
    // A size of 0 is settled here from the message's class; a class other than 0, 1 or 2 is
    // refused.
    if (prefixSize == 0) {
        switch (message.MessageClass()) {
        case 0:
        case 2: prefixSize = 4; break;
        case 1: prefixSize = 2; break;
        default: boreaLogPrint("BoreaInterface::SendMsg Invalid message class type."); return false;
        }
    }
    // The length counts the prefix itself: a 10-byte message behind a 2-byte prefix goes out as
    // 12, bytes 0C 00. A 2-byte prefix therefore carries at most 65533 message bytes. The sum is
    // made in 64 bits so that it cannot wrap before the limits are checked.
    const uint64_t total = uint64_t(message.Length()) + uint64_t(prefixSize);
    if ((prefixSize != 2 && prefixSize != 4) || (prefixSize == 2 && total > 0xFFFF) || total > INT32_MAX) {
        boreaLogPrint("BoreaInterface::SendMsg %u bytes do not fit a %d-byte prefix.", unsigned(message.Length()),
                      prefixSize);
        return false;
    }
    uint8_t* buffer = new uint8_t[total];
    for (int i = 0; i < prefixSize; ++i) {
        buffer[i] = uint8_t(total >> (8 * i));
    }
    std::memcpy(buffer + prefixSize, message.Bytes(), message.Length());
    pipe->AddOutCmd(new SendCmd(buffer, int32_t(total), true, true));
    boreaLogPrint("BoreaInterface::SendMsg Sending %d bytes", int(total));
    return true;
}

SocketPipe* BoreaInterface::OpenPipe(const SocketAddress& address, int32_t socketKind, uint32_t prefixKind)
{
    auto* pipe = new SocketPipe();
    auto* connected = new QORCommon::Event(false);
    pipe->AddOutCmd(new OpenCmd(socketKind, true));
    pipe->AddOutCmd(new SmartConnectCmd(address, netglueConnectTimeout, 1, true));
    pipe->AddOutCmd(new SetEventCmd(connected, true));
    // The receive side first waits for the event that the send side sets after connecting, so the
    // receives queued behind it do not start on an unconnected socket. This command also takes
    // over the event.
    pipe->AddInCmd(new BoreaWaitCmd(connected));
    PostRecvPrefs(pipe, prefixKind, BOREA_STREAM_RECEIVES);
    return pipe;
}

SocketPipe* BoreaInterface::SendMsg(const SocketAddress& address, QORMsg::BaseMessage& message, int32_t socketKind,
                                    uint32_t prefixKind)
{
    // Until AddPipe the pipe belongs to this method, so a refused message means draining and
    // deleting it here. The message is queued before the engine sees the pipe and so goes out
    // right after the connect.
    SocketPipe* pipe = OpenPipe(address, socketKind, prefixKind);
    if (!SendMsg(pipe, message, prefixKind == 3 ? 2 : 4)) {
        boreaLogPrint("FAIL: BoreaInterface::SendMsg!");
        mEngine->DrainPipe(pipe);
        delete pipe;
        return nullptr;
    }
    mEngine->AddPipe(pipe);
    return pipe;
}

void BoreaInterface::PostRecvPrefs(SocketPipe* pipe, uint32_t prefixKind, int count)
{
    for (int i = 0; i < count; ++i) {
        pipe->AddInCmd(new RecvPrefCmd(true, prefixKind, false));
    }
}

// ---------------------------------------------------------------- thread

void BoreaInterface::OpenListener()
{
    auto* pipe = new SocketPipe();
    pipe->AddOutCmd(new OpenCmd(mStreamKind, true));
    // With address reuse, so that the port binds again while connections of
    // the last game still wait out their close.
    pipe->AddOutCmd(new BindCmd(netglueGamePort, true, true));
    pipe->AddInCmd(new ListenCmd(5, true));
    // HandleAcceptCmd posts a new accept for each one that completes, so this number stays
    // constant.
    for (int i = 0; i < BOREA_STREAM_RECEIVES; ++i) {
        pipe->AddInCmd(new AcceptCmd(mEngine.get(), false, false));
    }
    mListenPipe = pipe;
    mEngine->AddPipe(pipe);
}

void BoreaInterface::OpenLanSocket()
{
    auto* pipe = new SocketPipe();
    pipe->AddOutCmd(new OpenCmd(mDatagramKind, true));
    pipe->AddOutCmd(new BindCmd(netglueAdPort, true, true));
    for (int i = 0; i < BOREA_AD_RECEIVES; ++i) {
        pipe->AddInCmd(new RecvFromCmd(new uint8_t[BOREA_AD_DATAGRAM], BOREA_AD_DATAGRAM, true, false));
    }
    mLadAdSocket = pipe;
    mEngine->AddPipe(pipe);

    // Must follow the assignment of mLadAdSocket, because on IPX LanOwnAddress reads the node from
    // that socket.
    netglueMyAddress = LanOwnAddress();
    if (mIpx) {
        NodeIdBytes node;
        std::memcpy(node.data(), netglueMyAddress.bytes, node.size());
        boreaLogPrint("BoreaInterface::LAN myAddress %s", EasySocket::NodeIdText(node).c_str());
    } else {
        boreaLogPrint("BoreaInterface::LAN myAddress %s", AddressText(MakeSocketAddress(netglueMyAddress)));
    }
}

NetAddress BoreaInterface::LanOwnAddress()
{
    NetAddress own{};
    if (mIpx) {
        NodeIdBytes node = mLadAdSocket->Socket().NodeId();
        std::memcpy(own.bytes, node.data(), node.size());
        // The IPX form keeps the node in bytes 0 to 5 and the port, low byte first, in bytes 8 and
        // 9.
        own.bytes[8] = uint8_t(netglueGamePort);
        own.bytes[9] = uint8_t(netglueGamePort >> 8);
        return own;
    }
    // A configured address of this machine needs no echo.
    uint32_t ip = EasySocket::BindAddress();
    if (ip == 0) {
        ip = BroadcastEcho();
    }
    return netAddressMake(ip, netglueGamePort);
}

// Broadcasts four random bytes and listens for them on the same port; the sender address on the
// copy that comes back is this machine's own. Gives 0 when the socket fails or nothing matches
// within a second.
uint32_t BoreaInterface::BroadcastEcho()
{
    uint8_t nonce[4];
    platEntropyFill(nonce, sizeof nonce);
    EasySocket echo(SOCKET_UDP);
    // Several instances of the game may look for themselves at once: each
    // takes the port with reuse and knows its own datagram by the nonce.
    if (echo.Bind(BOREA_ECHO_PORT, true) != ES_NO_ERROR ||
        echo.Broadcast(nonce, sizeof nonce, BOREA_ECHO_PORT, 0) != ES_NO_ERROR) {
        return 0;
    }
    const uint32_t start = QORCommon::TickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick counter wraps. Each receive gets only
        // what is left of the second, 700 ms after 300 have passed, so foreign datagrams cannot
        // stretch the wait.
        const uint32_t waited = QORCommon::TickCount() - start;
        if (waited >= 1000) {
            return 0;
        }
        uint8_t datagram[16];
        SocketAddress from{};
        int32_t length = 0;
        int32_t rc = echo.RecvFrom(datagram, sizeof datagram, from, length, int32_t(1000 - waited));
        if (rc == ES_NO_ERROR && length == 4 && std::memcmp(datagram, nonce, 4) == 0) {
            uint32_t ip;
            std::memcpy(&ip, &from[4], 4);
            return ip;
        }
        // A datagram larger than the buffer belongs to someone else and is skipped; other errors
        // end the search.
        if (rc != ES_NO_ERROR && rc != ES_WSAEMSGSIZE) {
            return 0;
        }
    }
}

int BoreaInterface::ThreadProcess()
{
    boreaLogPrint("BoreaInterface::threadProcess Starting up.");
    OpenListener();
    if (mLanMode) {
        OpenLanSocket();
    }
    boreaLogPrint("BoreaInterface::threadProcess Staring Main Loop.");
    while (!StopEvent().IsSet()) {
        SocketPipe* pipe = mEngine->WaitForDonePipe(-1);
        // Waking without a finished pipe leads back to the stop check, which is how StopThread
        // gets the loop to end.
        if (!pipe) {
            continue;
        }
        // The try sits inside the loop, so an exception costs the command being handled and not
        // the whole thread.
        try {
            if (pipe->Killed()) {
                boreaLogPrint("BoreaInterface::threadProcess Pipe in ERROR state, closing!");
                HandleCloseCmd(pipe);
                continue;
            }
            const int in = pipe->InPending(), out = pipe->OutPending();
            if (in > 20) {
                boreaLogPrint("BoreaInterface::In Queue too high at %d", in);
            }
            if (out > 20) {
                boreaLogPrint("BoreaInterface::Out Queue too high at %d", out);
            }
            if (std::unique_ptr<PipeCmd> command = pipe->PopDoneCmd()) {
                Dispatch(pipe, std::move(command));
            }
        } catch (QORCommon::QORException& failure) {
            failure.SetLogged(false);
            boreaLogPrint("EXCEPTION: BoreaInterface::threadProcess: %s", failure.what());
        } catch (const std::exception& failure) {
            boreaLogPrint("EXCEPTION: BoreaInterface::threadProcess: %s", failure.what());
        }
    }
    boreaLogPrint("BoreaInterface::threadProcess Stop requested, shutting down.");
    boreaLogPrint("BoreaInterface::threadProcess Shutting down.");
    return 0;
}

void BoreaInterface::Dispatch(SocketPipe* pipe, std::unique_ptr<PipeCmd> command)
{
    switch (command->type) {
    case CMD_CLOSE:
    case CMD_CLOSE_NOW: HandleCloseCmd(pipe); break;
    case CMD_ACCEPT: HandleAcceptCmd(pipe, std::move(command)); break;
    case CMD_RECV_PREF:
        // Data from the captain shows that the connection works, so the count of reconnect
        // attempts starts over.
        if (pipe == mCaptainPipe) {
            mCaptainReconnectTries = 0;
        }
        HandleRecvCmd(pipe, command.get(), false);
        break;
    case CMD_RECV_FROM: HandleDatagram(pipe, std::move(command)); break;
    case CMD_WAIT_FOR_EVENT: break; // the command frees the event it waited on (BoreaWaitCmd)
    case CMD_TIMER:
        if (pipe == mTimerPipe) {
            AuthHandleRefresh();
        }
        break;
    case CMD_NO_OP_PAYLOAD:
        boreaLogPrint("BoreaInterface::threadProcess Payload delay = %d ms",
                      int(QORCommon::TickCount() - uint32_t(static_cast<NoOpPayloadCmd*>(command.get())->value)));
        break;
    default: boreaLogPrint("BoreaInterface::threadProcess Got unknown command type."); break;
    }
}

void BoreaInterface::HandleAcceptCmd(SocketPipe* listener, std::unique_ptr<PipeCmd> command)
{
    std::unique_ptr<SocketPipe> accepted = static_cast<AcceptCmd*>(command.get())->TakeAcceptedPipe();
    // Posted before the checks below, so a failed or refused connection does not lower the number
    // of waiting accepts.
    listener->AddInCmd(new AcceptCmd(mEngine.get(), false, false));
    if (!accepted) {
        return;
    }
    BoreaLock hold(mMainLock);
    if (mAccepted.size() >= BOREA_MAX_ACCEPTED_PIPES) {
        boreaLogPrint("BoreaInterface::HandleAcceptCmd %d connections already open, closing the one from %s",
                      int(mAccepted.size()), AddressText(accepted->Socket().RemoteAddress()));
        // Returning destroys the accepted pipe, which this method still owns; that closes the
        // connection.
        return;
    }
    // The receives are posted and the pipe is recorded in mAccepted before the engine gets it, so
    // it is already known when its first command completes. The release hands ownership to the
    // engine.
    PostRecvPrefs(accepted.get(), 3, BOREA_STREAM_RECEIVES);
    mAccepted.insert(accepted.get());
    mEngine->AddPipe(accepted.release());
}

void BoreaInterface::HandleDatagram(SocketPipe* pipe, std::unique_ptr<PipeCmd> command)
{
    auto* receive = static_cast<RecvFromCmd*>(command.get());
    // The next receive is posted before the datagram is handled, which keeps the number of posted
    // receives constant. The finished command stays alive until the method returns, as its buffer
    // is read below.
    pipe->AddInCmd(new RecvFromCmd(new uint8_t[BOREA_AD_DATAGRAM], BOREA_AD_DATAGRAM, true, false));
    lgAdvertisementReceived(receive->buffer, receive->bytesReceived);
}

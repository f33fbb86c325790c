// The commands that a SocketPipe runs, one class per command type.
//
// A command is made by the owner of a pipe and queued on one of its lists;
// the pipe steps it until it completes.  With auto-delete the pipe deletes it
// then; without, it stays at the head of its list, marked done, until the
// owner pops it and reads its result and fields.  Every constructor takes the
// auto-delete flag last; buffer commands take the buffer, its length and the
// own-buffer flag before it (an owned buffer was made with new[] and is
// deleted with the command).  Time-outs and timers run on the library's
// tick count (lib/common/TickCount.h).
#pragma once
#include <cstdint>
#include <memory>

#include "lib/common/Event.h"
#include "lib/socket/EasySocket.h"

namespace QORMisc {

class EasySocketEngine;
class SocketPipe;

enum : int32_t {
    CMD_OPEN = 1,
    CMD_BIND = 2,
    CMD_CLOSE = 3,
    CMD_CLOSE_NOW = 4,
    CMD_LISTEN = 6,
    CMD_ACCEPT = 7,
    CMD_SMART_CONNECT = 9,
    CMD_SEND = 10,
    CMD_SEND_TO = 11,
    CMD_BROADCAST = 12,
    CMD_RECV_PREF = 14,
    CMD_RECV_FROM = 15,
    CMD_SET_EVENT = 17,
    CMD_WAIT_FOR_EVENT = 18,
    CMD_TIMER = 19,
    CMD_NO_OP_PAYLOAD = 20,
};

class PipeCmd {
public:
    PipeCmd(const PipeCmd&) = delete;
    PipeCmd& operator=(const PipeCmd&) = delete;
    virtual ~PipeCmd();

    bool started = false;
    int32_t type;
    bool autoDelete;
    bool done = false;
    int32_t result = ES_NO_ERROR; // of the command's last socket operation

protected:
    PipeCmd(int32_t commandType, bool autoDeleteFlag) : type(commandType), autoDelete(autoDeleteFlag) {}
};

class BufferCmd : public PipeCmd {
public:
    ~BufferCmd() override;
    // Hands the buffer to the caller (it was made with new[]); the command keeps none.
    std::unique_ptr<uint8_t[]> TakeBuffer();

    uint8_t* buffer;
    int32_t bufferLength;
    bool ownBuffer;

protected:
    BufferCmd(int32_t commandType, uint8_t* bytes, int32_t length, bool own, bool autoDeleteFlag)
        : PipeCmd(commandType, autoDeleteFlag), buffer(bytes), bufferLength(length), ownBuffer(own)
    {
    }
};

class OpenCmd : public PipeCmd {
public:
    OpenCmd(int32_t type, bool autoDelete) : PipeCmd(CMD_OPEN, autoDelete), socketType(type) {}
    int32_t socketType;
};

class BindCmd : public PipeCmd {
public:
    // Port 0 asks for any port and is replaced by the port bound.
    BindCmd(uint16_t bindPort, bool reuse, bool autoDelete)
        : PipeCmd(CMD_BIND, autoDelete), port(bindPort), reuseAddress(reuse)
    {
    }
    uint16_t port;
    bool reuseAddress;
};

class CloseCmd : public PipeCmd {
public:
    CloseCmd(bool linger, bool on, uint16_t seconds, bool autoDelete)
        : CloseCmd(CMD_CLOSE, linger, on, seconds, autoDelete)
    {
    }
    bool useLinger;
    bool lingerOn;
    uint16_t lingerSeconds;

protected:
    CloseCmd(int32_t commandType, bool linger, bool on, uint16_t seconds, bool autoDelete)
        : PipeCmd(commandType, autoDelete), useLinger(linger), lingerOn(on), lingerSeconds(seconds)
    {
    }
};

// Runs at once when queued, on the caller's thread, and stays the caller's.
class CloseNowCmd : public CloseCmd {
public:
    CloseNowCmd(bool linger, bool on, uint16_t seconds, bool autoDelete)
        : CloseCmd(CMD_CLOSE_NOW, linger, on, seconds, autoDelete)
    {
    }
};

class ListenCmd : public PipeCmd {
public:
    ListenCmd(int32_t listenBacklog, bool autoDelete) : PipeCmd(CMD_LISTEN, autoDelete), backlog(listenBacklog) {}
    int32_t backlog;
};

// Accepts one connection into a new pipe, which joins engine when
// addToEngine is set and is otherwise taken by the owner with TakeAcceptedPipe.
class AcceptCmd : public PipeCmd {
public:
    AcceptCmd(EasySocketEngine* target, bool add, bool autoDelete)
        : PipeCmd(CMD_ACCEPT, autoDelete), engine(target), addToEngine(add)
    {
    }
    ~AcceptCmd() override;
    std::unique_ptr<SocketPipe> TakeAcceptedPipe();

    EasySocketEngine* engine;
    bool addToEngine;
    SocketPipe* acceptedPipe = nullptr; // owned by the command until taken or added to the engine
    SocketAddress peerAddress{};
};

// Connects in tries of a growing time-out: try n waits timeoutPerTry x n.
class SmartConnectCmd : public PipeCmd {
public:
    SmartConnectCmd(const SocketAddress& to, int32_t timeout, int32_t tryCount, bool autoDelete)
        : PipeCmd(CMD_SMART_CONNECT, autoDelete), address(to), timeoutPerTry(timeout), tries(tryCount)
    {
    }
    int32_t triesMade = 0;
    uint32_t startTime = 0;
    SocketAddress address;
    int32_t timeoutPerTry;
    int32_t tries;
};

class SendCmd : public BufferCmd {
public:
    SendCmd(uint8_t* bytes, int32_t length, bool own, bool autoDelete)
        : BufferCmd(CMD_SEND, bytes, length, own, autoDelete)
    {
    }
    int32_t bytesSent = 0;

protected:
    SendCmd(int32_t commandType, uint8_t* bytes, int32_t length, bool own, bool autoDelete)
        : BufferCmd(commandType, bytes, length, own, autoDelete)
    {
    }
};

class SendToCmd : public SendCmd {
public:
    SendToCmd(uint8_t* bytes, int32_t length, bool own, const SocketAddress& to, bool autoDelete)
        : SendCmd(CMD_SEND_TO, bytes, length, own, autoDelete), destination(to)
    {
    }
    SocketAddress destination;
};

class BroadcastCmd : public SendCmd {
public:
    BroadcastCmd(uint8_t* bytes, int32_t length, bool own, uint16_t toPort, bool autoDelete)
        : SendCmd(CMD_BROADCAST, bytes, length, own, autoDelete), port(toPort)
    {
    }
    uint16_t port;
};

// Receives one message of a byte stream: a little-endian length prefix that
// counts itself, then the body.  Prefix kinds: 0 s8, 1 u8, 2 s16, 3 u16,
// 4 s32, 5 u32.  When done, buffer holds the body (bytesReceived bytes).
class RecvPrefCmd : public BufferCmd {
public:
    RecvPrefCmd(bool own, uint32_t kind, bool autoDelete);
    // The buffer of an unfinished receive is the command's whatever the flag.
    ~RecvPrefCmd() override;
    static constexpr int32_t kMaxBody = 128000;

    int8_t prefixSize;
    int32_t bodyLength = 0;
    bool bodyPhase = false;
    uint32_t prefixKind;
    int32_t bytesReceived = 0;
};

class RecvFromCmd : public BufferCmd {
public:
    RecvFromCmd(uint8_t* bytes, int32_t length, bool own, bool autoDelete)
        : BufferCmd(CMD_RECV_FROM, bytes, length, own, autoDelete)
    {
    }
    SocketAddress sender{};
    int32_t bytesReceived = 0;
};

class SetEventCmd : public PipeCmd {
public:
    SetEventCmd(QORCommon::Event* toSet, bool autoDelete) : PipeCmd(CMD_SET_EVENT, autoDelete), event(toSet) {}
    QORCommon::Event* event;
};

class WaitForEventCmd : public PipeCmd {
public:
    WaitForEventCmd(QORCommon::Event* toWait, bool reset, bool autoDelete)
        : PipeCmd(CMD_WAIT_FOR_EVENT, autoDelete), event(toWait), resetAfter(reset)
    {
    }
    QORCommon::Event* event;
    bool resetAfter;
};

class TimerCmd : public PipeCmd {
public:
    TimerCmd(int32_t milliseconds, bool autoDelete) : PipeCmd(CMD_TIMER, autoDelete), duration(milliseconds) {}
    uint32_t startTime = 0;
    int32_t duration;
};

class NoOpPayloadCmd : public PipeCmd {
public:
    NoOpPayloadCmd(int32_t payload, bool autoDelete) : PipeCmd(CMD_NO_OP_PAYLOAD, autoDelete), value(payload) {}
    int32_t value;
};

} // namespace QORMisc

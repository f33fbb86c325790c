/*
 * Runs a socket's queued commands in small steps that poll instead of blocking. ServicePipe walks
 * the out list, then the in list; ServiceList hands commands to ExecuteCmd until one reports
 * false, which keeps the rest of that list waiting behind it. A command that needs several steps
 * keeps its progress in its own object, so the next ServicePipe call picks up where the last one
 * stopped. Failures go through Kill, whose flag stops further servicing until ClearError. Finished
 * commands that are not auto-delete stay queued until a pop hands them to the owner.
 */
#include "lib/socket/SocketPipe.h"

#include "lib/common/TickCount.h"
#include "lib/socket/EasySocketEngine.h"

namespace QORMisc {

SocketPipe::SocketPipe() = default;

SocketPipe::~SocketPipe()
{
    // Taking both locks waits for a step or pop in progress to end. scoped_lock acquires the pair
    // without deadlock whatever order it is given.
    std::scoped_lock hold(mOutLock, mInLock);
    for (const std::deque<PipeCmd*>* list : {&mOut, &mIn}) {
        for (PipeCmd* command : *list) {
            if (command->autoDelete) {
                delete command;
            }
        }
    }
}

void SocketPipe::AddOutCmd(PipeCmd* command)
{
    // Close-now skips the queue and does not look at the killed flag, so it also works on a killed
    // pipe. Holding both locks means neither list is in the middle of a step while the socket
    // closes.
    if (command->type == CMD_CLOSE_NOW) {
        std::lock_guard<std::mutex> holdOut(mOutLock);
        std::lock_guard<std::mutex> holdIn(mInLock);
        if (ExecuteCmd(command)) {
            command->done = true;
        }
        return;
    }
    std::lock_guard<std::mutex> hold(mOutLock);
    mOut.push_back(command);
}

void SocketPipe::AddInCmd(PipeCmd* command)
{
    if (command->type == CMD_CLOSE_NOW) {
        // Forwarded before the in lock is taken: AddOutCmd takes both locks itself, out first, and
        // holding the in lock here would break that order and lock it twice.
        AddOutCmd(command);
        return;
    }
    std::lock_guard<std::mutex> hold(mInLock);
    mIn.push_back(command);
}

void SocketPipe::Kill()
{
    // Takes neither list lock, because Fail calls it from within a step that already holds one.
    // The flag is set before the signal, so a woken thread sees the pipe as killed.
    mKilled = true;
    // The pointer is loaded once, so the event tested is the event signalled even if SetReadyEvent
    // replaces it in between.
    if (QORCommon::Event* ready = mReadyEvent.load()) {
        ready->Set();
    }
}

void SocketPipe::ClearError()
{
    // The error is cleared before the flag. The other way round, a servicing thread could run,
    // fail again and have its new code wiped.
    mLastError = ES_NO_ERROR;
    mKilled = false;
}

// The lock is held for the whole pass, including the socket calls, so a command cannot be popped
// while it is executing. Threads that queue or pop on the same list wait for the pass to end.
void SocketPipe::ServiceList(std::deque<PipeCmd*>& list, std::mutex& lock)
{
    std::lock_guard<std::mutex> hold(lock);
    for (size_t i = 0; i < list.size();) {
        PipeCmd* command = list[i];
        if (command->done) {
            ++i;
            continue;
        }
        // False means either not finished yet or failed; both end the pass here, so later commands
        // cannot overtake this one.
        if (!ExecuteCmd(command)) {
            return;
        }
        command->done = true;
        if (command->autoDelete) {
            delete command;
            // Erasing moves the next command into slot i, so i is not advanced on this path. No
            // ready event is raised either, as nothing is left for the owner to pop.
            list.erase(list.begin() + std::ptrdiff_t(i));
        } else {
            if (QORCommon::Event* ready = mReadyEvent.load()) {
                ready->Set();
            }
            ++i;
        }
    }
}

void SocketPipe::ServicePipe()
{
    if (Killed()) {
        return;
    }
    ServiceList(mOut, mOutLock);
    // A failure in the out list must keep the in list from running in the same call.
    if (Killed()) {
        return;
    }
    ServiceList(mIn, mInLock);
}

static bool headDone(const std::deque<PipeCmd*>& list)
{
    return !list.empty() && list.front()->done;
}

// Counts from the first command that is not done. With done, done, waiting, waiting the result is
// 4 - 2 = 2. The caller holds the list's lock, as for the other list helpers here.
static int pendingIn(const std::deque<PipeCmd*>& list)
{
    size_t leading = 0;
    while (leading < list.size() && list[leading]->done) {
        ++leading;
    }
    return int(list.size() - leading);
}

// Ownership passes to the returned pointer, so a command the caller does not keep is deleted. With
// onlyDone, an unfinished head blocks the pop even if something behind it is done.
static std::unique_ptr<PipeCmd> popFront(std::deque<PipeCmd*>& list, bool onlyDone)
{
    if (list.empty() || (onlyDone && !list.front()->done)) {
        return nullptr;
    }
    std::unique_ptr<PipeCmd> command(list.front());
    list.pop_front();
    return command;
}

bool SocketPipe::OutHeadDone()
{
    std::lock_guard<std::mutex> hold(mOutLock);
    return headDone(mOut);
}

bool SocketPipe::InHeadDone()
{
    std::lock_guard<std::mutex> hold(mInLock);
    return headDone(mIn);
}

int SocketPipe::OutPending()
{
    std::lock_guard<std::mutex> hold(mOutLock);
    return pendingIn(mOut);
}

int SocketPipe::InPending()
{
    std::lock_guard<std::mutex> hold(mInLock);
    return pendingIn(mIn);
}

std::unique_ptr<PipeCmd> SocketPipe::PopOutDone()
{
    std::lock_guard<std::mutex> hold(mOutLock);
    return popFront(mOut, true);
}

std::unique_ptr<PipeCmd> SocketPipe::PopInDone()
{
    std::lock_guard<std::mutex> hold(mInLock);
    return popFront(mIn, true);
}

// Finished out commands come first; the in list is tried only when the out head is missing or
// unfinished. The two locks are taken one after the other, never together.
std::unique_ptr<PipeCmd> SocketPipe::PopDoneCmd()
{
    std::unique_ptr<PipeCmd> command = PopOutDone();
    return command ? std::move(command) : PopInDone();
}

std::unique_ptr<PipeCmd> SocketPipe::PopOutAny()
{
    std::lock_guard<std::mutex> hold(mOutLock);
    return popFront(mOut, false);
}

std::unique_ptr<PipeCmd> SocketPipe::PopInAny()
{
    std::lock_guard<std::mutex> hold(mInLock);
    return popFront(mIn, false);
}

// The code is stored before Kill signals, so a thread woken by the ready event can already read
// it. Returning false lets a step fail and end in one statement.
bool SocketPipe::Fail(PipeCmd* command, int32_t code)
{
    mLastError = code;
    command->result = code;
    Kill();
    return false;
}

// The caller holds the lock of the command's list, or both locks for close-now. A false result
// alone does not tell waiting from failure; Killed does.
bool SocketPipe::ExecuteCmd(PipeCmd* command)
{
    switch (command->type) {
    case CMD_OPEN:
        mSocket.SetType(static_cast<OpenCmd*>(command)->socketType);
        return true;
    case CMD_BIND: {
        auto* bind = static_cast<BindCmd*>(command);
        int32_t rc = mSocket.Bind(bind->port, bind->reuseAddress);
        if (rc != ES_NO_ERROR) {
            return Fail(command, rc);
        }
        // Port 0 lets the system choose, so the port actually bound is written back for the owner
        // to read from the finished command.
        if (bind->port == 0) {
            bind->port = mSocket.LocalPort();
        }
        return true;
    }
    case CMD_CLOSE:
    case CMD_CLOSE_NOW: {
        auto* close = static_cast<CloseCmd*>(command);
        if (close->useLinger) {
            mSocket.CloseLinger(close->lingerOn, close->lingerSeconds);
        } else {
            mSocket.Close();
        }
        command->result = ES_NO_ERROR;
        return true;
    }
    case CMD_LISTEN: {
        int32_t rc = mSocket.Listen(static_cast<ListenCmd*>(command)->backlog);
        return rc == ES_NO_ERROR ? true : Fail(command, rc);
    }
    case CMD_ACCEPT: return StepAccept(static_cast<AcceptCmd*>(command));
    case CMD_SMART_CONNECT: return StepSmartConnect(static_cast<SmartConnectCmd*>(command));
    case CMD_SEND: return StepSend(static_cast<SendCmd*>(command));
    case CMD_SEND_TO: {
        auto* sendTo = static_cast<SendToCmd*>(command);
        return StepSendTo(sendTo, &sendTo->destination, 0);
    }
    case CMD_BROADCAST: {
        auto* broadcast = static_cast<BroadcastCmd*>(command);
        // A null destination is what selects broadcasting in StepSendTo.
        return StepSendTo(broadcast, nullptr, broadcast->port);
    }
    case CMD_RECV_PREF: return StepRecvPref(static_cast<RecvPrefCmd*>(command));
    case CMD_RECV_FROM: return StepRecvFrom(static_cast<RecvFromCmd*>(command));
    case CMD_SET_EVENT: {
        auto* set = static_cast<SetEventCmd*>(command);
        if (set->event) {
            set->event->Set();
        }
        return true;
    }
    case CMD_WAIT_FOR_EVENT: {
        auto* wait = static_cast<WaitForEventCmd*>(command);
        if (!wait->event) {
            return Fail(command, ES_ERROR_NO_TYPE);
        }
        // A zero wait only polls: an unsignalled event holds up this list, not the servicing
        // thread.
        if (!wait->event->Wait(0)) {
            return false;
        }
        if (wait->resetAfter) {
            wait->event->Reset();
        }
        return true;
    }
    case CMD_TIMER: {
        auto* timer = static_cast<TimerCmd*>(command);
        uint32_t now = QORCommon::TickCount();
        if (!timer->started) {
            timer->startTime = now;
            timer->started = true;
            return false;
        }
        // The unsigned 32-bit difference survives a wrap of the tick counter: start 0xFFFFFFF0 and
        // now 0x10 give 32. The test is strict, so a duration of 32 completes at 33 or later.
        if (int64_t(uint32_t(now - timer->startTime)) > int64_t(timer->duration)) {
            timer->started = false;
            return true;
        }
        return false;
    }
    case CMD_NO_OP_PAYLOAD: return true;
    default: return Fail(command, ES_ERROR_NO_TYPE);
    }
}

bool SocketPipe::StepAccept(AcceptCmd* command)
{
    // The new pipe is made once and reused by every poll until a connection arrives. Deleting
    // first releases a pipe left in the command by an earlier run.
    if (!command->started) {
        command->started = true;
        delete command->acceptedPipe;
        command->acceptedPipe = new SocketPipe();
    }
    int32_t rc = mSocket.Accept(command->acceptedPipe->Socket(), 0);
    if (rc == ES_TIMED_OUT) {
        return false;
    }
    if (rc != ES_NO_ERROR) {
        delete command->acceptedPipe;
        command->acceptedPipe = nullptr;
        command->started = false;
        return Fail(command, rc);
    }
    command->started = false;
    // Read before the hand-over below, after which the command no longer points at the pipe.
    // Without an engine the pipe stays in acceptedPipe.
    command->peerAddress = command->acceptedPipe->Socket().RemoteAddress();
    if (command->addToEngine && command->engine) {
        command->engine->AddPipe(command->acceptedPipe);
        command->acceptedPipe = nullptr;
    }
    return true;
}

// The first step starts the attempt; later steps poll it, and start another when the current one
// has run out of time.
bool SocketPipe::StepSmartConnect(SmartConnectCmd* command)
{
    if (!command->started) {
        int32_t rc = mSocket.ConnectTry(command->address, 0);
        if (rc != ES_NO_ERROR) {
            return Fail(command, rc);
        }
        command->started = true;
        command->triesMade = 1;
        command->startTime = QORCommon::TickCount();
        return false;
    }
    int32_t rc = mSocket.WaitConnected(0);
    if (rc == ES_NO_ERROR) {
        command->started = false;
        return true;
    }
    if (rc != ES_TIMED_OUT) {
        command->started = false;
        return Fail(command, rc);
    }
    uint32_t waited = QORCommon::TickCount() - command->startTime;
    // The clock restarts with each try while the allowance grows. With timeoutPerTry 1000 and
    // tries 2, the first try gets 1000 ticks and the second 2000, then the command fails. The
    // 64-bit product cannot overflow.
    if (int64_t(waited) <= int64_t(command->timeoutPerTry) * command->triesMade) {
        return false;
    }
    ++command->triesMade;
    if (command->triesMade > command->tries) {
        mSocket.Disconnect();
        command->started = false;
        return Fail(command, ES_TIMED_OUT);
    }
    command->startTime = QORCommon::TickCount();
    rc = mSocket.ConnectTry(command->address, 0);
    if (rc != ES_NO_ERROR) {
        command->started = false;
        return Fail(command, rc);
    }
    return false;
}

bool SocketPipe::StepSend(SendCmd* command)
{
    if (!command->started) {
        command->bytesSent = 0;
        command->started = true;
    }
    int32_t sent = 0;
    int32_t rc = mSocket.Send(command->buffer + command->bytesSent, command->bufferLength - command->bytesSent,
                              sent, 0);
    // Partial progress is kept: if 600 of 1000 bytes go out, the next step sends 400 from offset
    // 600. While the command is pending, result holds the latest interim code, so completion must
    // be judged by done.
    command->bytesSent += sent;
    command->result = rc;
    if (rc == ES_NO_ERROR) {
        command->started = false;
        return true;
    }
    if (rc == ES_INCOMPLETE_SEND) {
        return false;
    }
    return Fail(command, rc);
}

bool SocketPipe::StepSendTo(SendCmd* command, const SocketAddress* destination, uint16_t broadcastPort)
{
    int32_t rc = destination ? mSocket.SendTo(command->buffer, command->bufferLength, *destination, 0)
                             : mSocket.Broadcast(command->buffer, command->bufferLength, broadcastPort, 0);
    command->result = rc;
    // A full system buffer (no room, or would block) drops the datagram.
    if (rc == ES_NO_ERROR || rc == ES_PARTIAL_SENDTO || rc == ES_WSAENOBUFS || rc == ES_WSAEWOULDBLOCK) {
        // A dropped datagram still completes the command, so bytesSent of 0 is how the owner can
        // tell it from one that was sent.
        command->bytesSent = rc == ES_NO_ERROR ? command->bufferLength : 0;
        return true;
    }
    return Fail(command, rc);
}

// Works in two phases sharing one buffer and counter: first the length prefix, then a body of the
// size it gives. Either may arrive in pieces over many steps.
bool SocketPipe::StepRecvPref(RecvPrefCmd* command)
{
    command->started = true;
    int32_t target = command->bodyPhase ? command->bodyLength : command->prefixSize;
    int32_t got = 0;
    int32_t rc = mSocket.Recv(command->buffer + command->bytesReceived, target - command->bytesReceived, got, 0);
    command->bytesReceived += got;
    command->result = rc;
    // A timeout or a partial read with new bytes means try again later; an incomplete read that
    // brought nothing counts as a failure.
    if (rc == ES_TIMED_OUT || (rc == ES_INCOMPLETE_RECV && got > 0)) {
        return false;
    }
    if (rc != ES_NO_ERROR) {
        if (command->bytesReceived == 0) {
            command->started = false;
        }
        return Fail(command, rc);
    }
    if (command->bodyPhase) {
        command->started = false;
        return true;
    }
    const uint8_t* p = command->buffer;
    int64_t prefix;
    switch (command->prefixKind) {
    case 0: prefix = int8_t(p[0]); break;
    case 1: prefix = p[0]; break;
    case 2: prefix = int16_t(uint16_t(p[0] | p[1] << 8)); break;
    case 3: prefix = uint16_t(p[0] | p[1] << 8); break;
    // Bytes are little-endian. They are widened to unsigned before shifting, so a top byte of 0x80
    // or more does not overflow a signed int.
    case 4: prefix = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); break;
    default: prefix = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; break;
    }
    // The prefix counts its own bytes: with a two-byte prefix, 0A 00 reads as 10 and leaves a body
    // of 8. A value of 1 would give -1 and is refused below, before anything is allocated.
    int64_t body = prefix - command->prefixSize;
    if (body < 0 || body > RecvPrefCmd::kMaxBody) {
        mLastError = ES_TMSG_TOO_LARGE;
        command->started = false;
        Kill();
        return false;
    }
    // The prefix is already decoded, so its buffer can go; p dangles from here on. The counter
    // restarts at 0 to count body bytes only.
    delete[] command->buffer;
    command->buffer = body > 0 ? new uint8_t[size_t(body)] : nullptr;
    command->bufferLength = int32_t(body);
    command->bodyLength = int32_t(body);
    command->bytesReceived = 0;
    command->bodyPhase = true;
    // An empty body finishes here with a null buffer; there is nothing left for another step to
    // read.
    if (body == 0) {
        command->started = false;
        return true;
    }
    return false;
}

bool SocketPipe::StepRecvFrom(RecvFromCmd* command)
{
    command->started = true;
    int32_t length = 0;
    int32_t rc = mSocket.RecvFrom(command->buffer, command->bufferLength, command->sender, length, 0);
    command->result = rc;
    if (rc == ES_TIMED_OUT) {
        return false;
    }
    if (rc != ES_NO_ERROR) {
        return Fail(command, rc);
    }
    // Set only on success, to the length of the one datagram received, which may be less than
    // bufferLength.
    command->bytesReceived = length;
    command->started = false;
    return true;
}

} // namespace QORMisc

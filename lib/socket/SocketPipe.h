// One connection or datagram endpoint of the socket engine: a socket and two
// ordered lists of commands.  The out list carries open, bind, connect, send
// and close; the in list listen, accept, receive and waits.  Each list runs
// strictly in order, one command after the other, and the two lists advance
// independently: a pending receive never holds up a send.
//
// A failing socket operation kills the pipe: it runs no more commands, its
// ready event is signalled and LastError says why.  The failing command keeps
// its result and stays in its list, not done.  The owner may clear an error
// it can live with (a datagram larger than the receive buffer, which is
// lost): the pipe then runs on, the failed command first.
//
// Each list has its own lock, so one thread may queue and pop commands while
// another services the pipe.  Lock order: the out lock before the in lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "lib/common/Event.h"
#include "lib/socket/EasySocket.h"
#include "lib/socket/PipeCmd.h"

namespace QORMisc {

class SocketPipe {
public:
    SocketPipe();
    SocketPipe(const SocketPipe&) = delete;
    SocketPipe& operator=(const SocketPipe&) = delete;
    // Deletes the queued commands marked auto-delete; the others belong to
    // their owner, who takes them first (EasySocketEngine::DrainPipe deletes
    // them all).  The socket closes.
    virtual ~SocketPipe();

    void SetLabel(int32_t value) { mLabel = value; }
    int32_t Label() const { return mLabel; }
    // Signalled when a command completes without auto-delete, or the pipe is killed.
    void SetReadyEvent(QORCommon::Event* event) { mReadyEvent = event; }

    // Queues a command, which the pipe owns until it is popped.  A close-now
    // command instead runs at once under both locks and stays the caller's.
    void AddOutCmd(PipeCmd* command);
    void AddInCmd(PipeCmd* command);
    // One step: every list advanced as far as it goes without waiting.
    void ServicePipe();
    void Kill();
    bool Killed() const { return mKilled.load(); }
    // Revives a killed pipe: LastError back to 0; the command that failed
    // runs again at the next step (a receive takes the next datagram).
    void ClearError();
    int32_t LastError() const { return mLastError.load(); }

    bool OutHeadDone();
    bool InHeadDone();
    // Commands in the list that are not among its leading done ones.
    int OutPending();
    int InPending();
    // The first command when it is done, else null.
    std::unique_ptr<PipeCmd> PopOutDone();
    std::unique_ptr<PipeCmd> PopInDone();
    std::unique_ptr<PipeCmd> PopDoneCmd();
    // The first command whatever its state, or null.
    std::unique_ptr<PipeCmd> PopOutAny();
    std::unique_ptr<PipeCmd> PopInAny();
    // One step of one command; true when it completed.
    bool ExecuteCmd(PipeCmd* command);

    EasySocket& Socket() { return mSocket; }

private:
    void ServiceList(std::deque<PipeCmd*>& list, std::mutex& lock);
    bool Fail(PipeCmd* command, int32_t code);
    bool StepAccept(AcceptCmd* command);
    bool StepSmartConnect(SmartConnectCmd* command);
    bool StepSend(SendCmd* command);
    bool StepSendTo(SendCmd* command, const SocketAddress* destination, uint16_t broadcastPort);
    bool StepRecvPref(RecvPrefCmd* command);
    bool StepRecvFrom(RecvFromCmd* command);

    std::deque<PipeCmd*> mOut;
    std::deque<PipeCmd*> mIn;
    std::mutex mOutLock;
    std::mutex mInLock;
    int32_t mLabel = -1;
    EasySocket mSocket;
    std::atomic<int32_t> mLastError{0};
    std::atomic<bool> mKilled{false};
    std::atomic<QORCommon::Event*> mReadyEvent{nullptr};
};

} // namespace QORMisc

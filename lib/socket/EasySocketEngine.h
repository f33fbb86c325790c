// The socket engine: a list of pipes serviced in rounds, and the owner's
// view of which pipe needs attention.
//
// ServiceAllPipes advances every pipe's commands as far as they go without
// waiting (passes times per round), on whatever thread calls it, or on the
// engine's own thread when it has one.  The owner waits in WaitForDonePipe
// for a pipe with a finished command at the head of a list, or a killed
// pipe; pipes take turns (round robin) and a killed pipe is returned by
// every call until the owner removes it.  The engine owns the pipes added to
// it and deletes those left when it goes.
//
// Lock order: the engine lock (re-entrant) before any list lock of a pipe.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "lib/common/Event.h"
#include "lib/socket/SocketPipe.h"

namespace QORMisc {

class EasySocketEngine {
public:
    EasySocketEngine(int32_t passes = 1, int32_t sleepMilliseconds = 10, bool ownThread = false);
    EasySocketEngine(const EasySocketEngine&) = delete;
    EasySocketEngine& operator=(const EasySocketEngine&) = delete;
    virtual ~EasySocketEngine();

    void AddPipe(SocketPipe* pipe);
    // Takes the pipe out of the engine; the caller owns it again.
    void RemovePipe(SocketPipe* pipe);
    // Deletes every command still queued on the pipe, the out list first.
    void DrainPipe(SocketPipe* pipe);
    void CloseAndDeletePipe(SocketPipe* pipe);
    // One round: passes times ServicePipe on every pipe in list order.
    int ServiceAllPipes();
    SocketPipe* PipeAt(int index);
    int PipeCount();
    // The first killed pipe, moved to the end of the list; null when none.
    SocketPipe* TakeKilledPipe();
    // A killed pipe or one with a done command, waiting up to milliseconds
    // (negative: without limit) for one; null when the time ran out or Wake
    // ended the wait.
    SocketPipe* WaitForDonePipe(int32_t milliseconds);
    void Wake();

    static int32_t StartWinsock();
    static void StopWinsock();

private:
    SocketPipe* FindReadyPipe();
    void ThreadLoop();

    bool mOwnThread;
    std::deque<SocketPipe*> mPipes;
    std::recursive_mutex mLock;
    QORCommon::Event mKillEvent{true};
    QORCommon::Event mReadyEvent{true};
    QORCommon::Event mWakeEvent{false};
    std::thread mThread;
    int32_t mPasses;
    int32_t mSleep;
};

} // namespace QORMisc

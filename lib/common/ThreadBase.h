// A named worker thread with a stop event and a wake event.
//
// A derived class replaces ThreadProcess and watches StopEvent (set by
// StopThread) and WakeEvent (set by whoever has work for it).  An exception
// that leaves ThreadProcess ends the thread: the exit code records it, the
// termination event (when one is given) is signalled and the failure goes to
// the event log.  A derived class must call StopThread in its own destructor,
// before its members go.  StopThread must not be called from the thread itself.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "lib/common/Event.h"

namespace QORCommon {

class ThreadBase {
public:
    explicit ThreadBase(const char* name = nullptr);
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;

    // The thread's body; this one waits for the stop event and returns 1.
    virtual int ThreadProcess();
    // StopThread.
    virtual ~ThreadBase();
    // Starts the thread unless it runs; returns its id (never 0), or 0 when
    // no thread could be made.  Both events are reset before a new start.
    virtual uint32_t StartThread();
    // Sets the stop and wake events and waits without limit for the thread.
    virtual void StopThread();

    Event& StopEvent() { return mStopEvent; }
    Event& WakeEvent() { return mWakeEvent; }
    // Signalled when ThreadProcess ends by an exception; may be null.
    void SetTerminationEvent(Event* event) { mTerminationEvent = event; }
    // Kept for the thread; normal priority (0) is the only one applied.
    void SetPriority(int32_t priority) { mPriority = priority; }
    int32_t Priority() const { return mPriority; }
    uint32_t ThreadId() const { return mThreadId; }
    bool Running() const { return mThread.joinable(); }
    // Set when ThreadProcess ended by an exception (its code, or -1).
    int32_t ExitCode() const { return mExitCode.load(); }
    // What the last run of ThreadProcess returned, or the exit code after an exception.
    int32_t ThreadResult() const { return mResult.load(); }
    const std::string& Name() const { return mName; }

private:
    static void Entry(ThreadBase* self);

    std::thread mThread;
    Event mStopEvent{true};
    Event mWakeEvent{false};
    Event* mTerminationEvent = nullptr;
    uint32_t mThreadId = 0;
    int32_t mPriority = 0;
    std::atomic<int32_t> mExitCode{0};
    std::atomic<int32_t> mResult{0};
    std::string mName;
};

} // namespace QORCommon

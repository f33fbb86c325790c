/*
 * Runs one std::thread per object. StartThread clears both events and launches Entry, which calls
 * the virtual ThreadProcess and stores its result; StopThread sets both events and joins, after
 * which the object can be started again. Entry turns an exception into an exit code, since one
 * that left a std::thread function would end the process.
 */
#include "lib/common/ThreadBase.h"

#include <system_error>

#include "lib/common/EventLog.h"
#include "lib/common/QORException.h"

namespace QORCommon {

// Ids handed to started threads; 0 means "not running".
static std::atomic<uint32_t> sNextThreadId{1};

ThreadBase::ThreadBase(const char* name) : mName(name && *name ? name : "Unnamed_Thread") {}

ThreadBase::~ThreadBase()
{
    StopThread();
}

int ThreadBase::ThreadProcess()
{
    return mStopEvent.Wait(-1) ? 1 : 0;
}

uint32_t ThreadBase::StartThread()
{
    if (mThread.joinable()) {
        return mThreadId;
    }
    mStopEvent.Reset();
    mWakeEvent.Reset();
    uint32_t id = sNextThreadId.fetch_add(1);
    // The counter wraps to 0 after 2^32 - 1 ids, and 0 is what StartThread returns for failure, so
    // the next value, 1, is taken.
    if (id == 0) {
        id = sNextThreadId.fetch_add(1);
    }
    try {
        mThread = std::thread(Entry, this);
    } catch (const std::system_error&) {
        return 0;
    }
    mThreadId = id;
    return id;
}

void ThreadBase::StopThread()
{
    if (!mThread.joinable()) {
        return;
    }
    // A body blocked on either event has to wake, or join would not return.
    mStopEvent.Set();
    mWakeEvent.Set();
    mThread.join();
    mThreadId = 0;
}

void ThreadBase::Entry(ThreadBase* self)
{
    try {
        self->mResult = self->ThreadProcess();
        return;
    } catch (QORException& failure) {
        self->mExitCode = failure.Code() != 0 ? failure.Code() : -1;
        failure.AppendDetail("Exception caught in Thread main.  Thread terminated!");
    } catch (...) {
        if (self->mExitCode == 0) {
            self->mExitCode = -1;
        }
        EventLogWrite(1, "Unhandled Exception propogated to Thread main.  Thread terminated!");
    }
    self->mResult = self->mExitCode.load();
    if (self->mTerminationEvent) {
        self->mTerminationEvent->Set();
    }
}

} // namespace QORCommon

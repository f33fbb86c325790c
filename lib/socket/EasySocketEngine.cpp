/*
 * Services socket pipes in rounds and hands the owner those needing attention. Rounds run on the
 * calling thread or on a thread the constructor starts, which ends once the kill event is set.
 * Pipes get a pointer to one shared ready event, on which WaitForDonePipe sleeps before searching
 * the list again. The re-entrant lock guards that list and lets a command change it mid-round.
 */
#include "lib/socket/EasySocketEngine.h"

#include <algorithm>

namespace QORMisc {

EasySocketEngine::EasySocketEngine(int32_t passes, int32_t sleepMilliseconds, bool ownThread)
    : mOwnThread(ownThread), mPasses(passes), mSleep(sleepMilliseconds)
{
    // Started in the body because mPasses and mSleep are declared after mThread and would still be
    // unset in the initializer list.
    if (mOwnThread) {
        mThread = std::thread(&EasySocketEngine::ThreadLoop, this);
    }
}

EasySocketEngine::~EasySocketEngine()
{
    mWakeEvent.Set();
    if (mOwnThread) {
        mKillEvent.Set();
        // Join before taking the lock: the thread needs it to finish its round.
        mThread.join();
    }
    std::lock_guard<std::recursive_mutex> hold(mLock);
    while (!mPipes.empty()) {
        CloseAndDeletePipe(mPipes.front());
    }
}

void EasySocketEngine::ThreadLoop()
{
    for (;;) {
        ServiceAllPipes();
        // Doubles as the pause between rounds, so a kill cuts the sleep short.
        if (mKillEvent.Wait(mSleep)) {
            return;
        }
    }
}

void EasySocketEngine::AddPipe(SocketPipe* pipe)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    pipe->SetReadyEvent(&mReadyEvent);
    mPipes.push_back(pipe);
}

void EasySocketEngine::RemovePipe(SocketPipe* pipe)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    auto found = std::find(mPipes.begin(), mPipes.end(), pipe);
    if (found != mPipes.end()) {
        pipe->SetReadyEvent(nullptr);
        mPipes.erase(found);
    }
}

void EasySocketEngine::DrainPipe(SocketPipe* pipe)
{
    while (pipe->PopOutAny()) {
    }
    while (pipe->PopInAny()) {
    }
}

void EasySocketEngine::CloseAndDeletePipe(SocketPipe* pipe)
{
    // Unlisting first waits out a round on another thread and keeps later ones off the dying pipe.
    RemovePipe(pipe);
    DrainPipe(pipe);
    delete pipe;
}

int EasySocketEngine::ServiceAllPipes()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (int32_t pass = 0; pass < mPasses; ++pass) {
        // A command may add pipes (accepts) while the round runs; those wait for the next pass.
        size_t count = mPipes.size();
        // The second bound covers removals: if 3 pipes shrink to 2, the pass stops at i = 2.
        for (size_t i = 0; i < count && i < mPipes.size(); ++i) {
            mPipes[i]->ServicePipe();
        }
    }
    return 1;
}

SocketPipe* EasySocketEngine::PipeAt(int index)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return index >= 0 && size_t(index) < mPipes.size() ? mPipes[size_t(index)] : nullptr;
}

int EasySocketEngine::PipeCount()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return int(mPipes.size());
}

SocketPipe* EasySocketEngine::TakeKilledPipe()
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (auto it = mPipes.begin(); it != mPipes.end(); ++it) {
        SocketPipe* pipe = *it;
        if (pipe->Killed()) {
            // Erasing invalidates the iterator, hence the copied pointer and immediate return.
            // With B and C killed, A B C becomes A C B, so C comes next.
            mPipes.erase(it);
            mPipes.push_back(pipe);
            return pipe;
        }
    }
    return nullptr;
}

SocketPipe* EasySocketEngine::FindReadyPipe()
{
    // A killed pipe outranks finished commands until it is removed.
    if (SocketPipe* killed = TakeKilledPipe()) {
        return killed;
    }
    std::lock_guard<std::recursive_mutex> hold(mLock);
    for (auto it = mPipes.begin(); it != mPipes.end(); ++it) {
        SocketPipe* pipe = *it;
        if (pipe->OutHeadDone() || pipe->InHeadDone()) {
            mPipes.erase(it);
            mPipes.push_back(pipe);
            return pipe;
        }
    }
    return nullptr;
}

SocketPipe* EasySocketEngine::WaitForDonePipe(int32_t milliseconds)
{
    // Reset before searching, so a completion signalled during the search still ends the wait.
    mReadyEvent.Reset();
    if (SocketPipe* pipe = FindReadyPipe()) {
        return pipe;
    }
    QORCommon::Event* events[2] = {&mReadyEvent, &mWakeEvent};
    if (QORCommon::Event::WaitAny(events, 2, milliseconds) != 0) {
        return nullptr;
    }
    return FindReadyPipe();
}

void EasySocketEngine::Wake()
{
    mWakeEvent.Set();
}

int32_t EasySocketEngine::StartWinsock()
{
    return EasySocket::StartWinsock();
}

void EasySocketEngine::StopWinsock()
{
    EasySocket::StopWinsock();
}

} // namespace QORMisc

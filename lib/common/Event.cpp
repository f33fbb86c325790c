#include "lib/common/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace QORCommon {

// All events of the process share one lock and one condition, so that a
// thread can wait for any of several events.  Few events exist and they
// change rarely, so the shared wake-ups cost nothing worth a finer scheme.
// Made on first use and never destroyed, so that events of any lifetime can use them.
struct EventHub {
    std::mutex lock;
    std::condition_variable changed;
};

static EventHub& hub()
{
    static EventHub* shared = new EventHub;
    return *shared;
}

Event::Event(bool manualReset, bool signalled) : mManualReset(manualReset), mSignalled(signalled) {}

void Event::Set()
{
    {
        std::lock_guard<std::mutex> hold(hub().lock);
        mSignalled = true;
    }
    hub().changed.notify_all();
}

void Event::Reset()
{
    std::lock_guard<std::mutex> hold(hub().lock);
    mSignalled = false;
}

bool Event::IsSet() const
{
    std::lock_guard<std::mutex> hold(hub().lock);
    return mSignalled;
}

bool Event::Wait(int milliseconds)
{
    Event* self = this;
    return WaitAny(&self, 1, milliseconds) == 0;
}

int Event::WaitAny(Event* const* events, int count, int milliseconds)
{
    std::unique_lock<std::mutex> hold(hub().lock);
    int found = -1;
    auto anySignalled = [&] {
        for (int i = 0; i < count; ++i) {
            if (events[i]->mSignalled) {
                found = i;
                return true;
            }
        }
        return false;
    };
    bool signalled = true;
    if (milliseconds < 0) {
        hub().changed.wait(hold, anySignalled);
    } else {
        signalled = hub().changed.wait_for(hold, std::chrono::milliseconds(milliseconds), anySignalled);
    }
    if (!signalled) {
        return -1;
    }
    if (!events[found]->mManualReset) {
        events[found]->mSignalled = false;
    }
    return found;
}

} // namespace QORCommon

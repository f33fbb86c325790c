// Signalled/unsignalled events for the library's threads.
//
// A manual-reset event stays signalled until Reset; an automatic-reset event
// lets exactly one successful wait through and is then unsignalled again.
// WaitAny waits on several events at once (the socket engine's owner waits
// for its ready and wake events together).
#pragma once

namespace QORCommon {

class Event {
public:
    explicit Event(bool manualReset, bool signalled = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Tests without waiting; an automatic-reset event is not consumed.
    bool IsSet() const;
    // Waits up to milliseconds (negative: without limit); true when signalled.
    bool Wait(int milliseconds);

    // Waits up to milliseconds (negative: without limit) until one of the
    // events is signalled and returns its index (the first signalled one in
    // array order), or -1 when the time ran out.
    static int WaitAny(Event* const* events, int count, int milliseconds);

private:
    bool mManualReset;
    bool mSignalled;
};

} // namespace QORCommon

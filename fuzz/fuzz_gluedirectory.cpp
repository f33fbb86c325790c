// The glue's directory replies: the first byte says whether the auth servers
// are known already (the reply is then the game directory of rooms and
// factories, else the service root's server lists), the rest is the reply as
// it arrived.  The tables and lists stay within their bounds whatever the
// entities say; no query goes out.
#include <cstdint>

#include "Win32/boreainterface.h"

// The fuzz target's access to the server lists.
struct BoreaTestAccess {
    static void Prepare(BoreaInterface& glue, bool gameDirectory)
    {
        glue.mAuthCount = gameDirectory ? 1 : 0;
        glue.mEventCount = glue.mFirewallCount = glue.mFactCount = 0;
        glue.mAuthPending = false;
        // The factory pings are over: the reply sends nothing.
        glue.mPingIndex = 0;
        glue.mPingRounds = 3;
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A glue object that is never started: no sockets, no thread.
    static BoreaInterface* glue = new BoreaInterface(false, true);
    if (size < 6 || size > QORMsg::BaseMessage::kMaxLength) {
        return 0;
    }
    BoreaTestAccess::Prepare(*glue, data[0] & 1);
    const QORMsg::SmallMessage reply(uint32_t(size - 1), data + 1);
    glue->HandleDirMultiEntityReply(nullptr, reply);
    return 0;
}

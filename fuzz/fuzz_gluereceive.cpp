// The glue's receive dispatch: the first byte gives the role of the pipe the
// message arrives on (none, auth, directory, event, factory, firewall,
// factory ping, either routing pipe, a peer), the rest is the message as a
// length prefix delivered it.  Whatever the bytes, the dispatch logs and
// drops or hands the message on; nothing may escape it.
#include <cstdint>
#include <cstring>

#include "Win32/boreainterface.h"

// The fuzz target's access to the pipes' roles.
struct BoreaTestAccess {
    static void Assign(BoreaInterface& glue, QORMisc::SocketPipe* pipe, uint8_t role)
    {
        switch (role % 10) {
        case 1: glue.mAuthPipe = pipe; break;
        case 2: glue.mDirPipe = pipe; break;
        case 3: glue.mEventPipe = pipe; break;
        case 4: glue.mFactPipe = pipe; break;
        case 5: glue.mFirewallPipe = pipe; break;
        case 6: glue.mFactPingPipe = pipe; break;
        case 7: glue.mRoutePipe[0] = pipe; break;
        case 8: glue.mRoutePipe[1] = pipe; break;
        case 9: glue.mPeers[1] = pipe; break;
        default: break;
        }
    }
    static void Forget(BoreaInterface& glue)
    {
        glue.mAuthPipe = glue.mDirPipe = glue.mEventPipe = glue.mFactPipe = nullptr;
        glue.mFirewallPipe = glue.mFactPingPipe = nullptr;
        glue.mRoutePipe = {};
        glue.mPeers.clear();
        // Server lists a reply filled would have later replies send queries.
        glue.mAuthCount = glue.mEventCount = glue.mFirewallCount = glue.mFactCount = 0;
    }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A glue object that is never started: no sockets, no thread.
    static BoreaInterface* glue = new BoreaInterface(true, true);
    if (size < 2 || size > QORMsg::BaseMessage::kMaxLength) {
        return 0;
    }
    QORMisc::SocketPipe pipe;
    BoreaTestAccess::Assign(*glue, &pipe, data[0]);
    QORMisc::RecvPrefCmd received(true, 3, false);
    delete[] received.buffer;
    received.buffer = new uint8_t[size - 1];
    std::memcpy(received.buffer, data + 1, size - 1);
    received.bufferLength = int32_t(size - 1);
    received.bytesReceived = int32_t(size - 1);
    received.done = true;
    glue->HandleRecvCmd(&pipe, &received, false);
    // The receives posted again, and the close of a pipe given up, are the
    // owner's to delete.
    while (pipe.PopInAny()) {
    }
    while (pipe.PopOutAny()) {
    }
    BoreaTestAccess::Forget(*glue);
    return 0;
}

// Feeds arbitrary datagrams to the LAN lobby as LAN hosts would: through the
// intake checks into the LAN queue, then through the lobby's handlers of
// user, game and chat advertisements.  The first byte sets the transport
// mode (bit 0) and whether this machine is a player of a game set-up (bit 1)
// whose captain's advertisements it follows; the lists are freed now and then.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/msgqueue.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/netglue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES), true);
    if (!started || size < 1) {
        return 0;
    }
    netUseTcpIp = data[0] & 1;
    mgInGameSetup = (data[0] >> 1) & 1;
    lgAdvertisementReceived(data + 1, int32_t(size - 1));
    mgQueueDrain(&lgEventQueue, lgEventDispatch);
    if (lgUsers.count + lgGames.count + lgChat.lines.count > 400) {
        lgListsFree();
    }
    return 0;
}

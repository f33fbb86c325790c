// The LAN lobby entered for a test as after a LAN game, on LChannel_Chat:
// its queue and its own fonts, the player "me" on the given machine over
// TCP/IP; left again, and the player's name, address and the lobby's flags
// put back.
#pragma once
#include <cstring>

#include "core/mainoptions.h"
#include "core/msgqueue.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "net/netglue.h"

class LanSession {
public:
    void enter(const NetAddress& mine)
    {
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        lgFontsAcquire();
        std::memcpy(keptName, PlayerName, sizeof keptName);
        mgTextCopy(PlayerName, sizeof PlayerName, "me");
        netglueMyAddress = mine;
        netUseTcpIp = 1;
        mgLanMode = 1;
        mgCurrentScreen = mgPreviousScreen = -1;
        lgEnterScreens(1);
    }
    void leave()
    {
        mgShowScreen(-1, MG_MODE_REPLACE);
        lgLeaveScreens();
        lgShutdown();
    }
    void restore()
    {
        std::memcpy(PlayerName, keptName, sizeof keptName);
        netglueMyAddress = {};
        mgLanMode = 0;
        netMultiplayerGame = 0;
        mgInGameSetup = 0;
        netIsCaptainBeforeStart = 0;
    }

private:
    char keptName[sizeof PlayerName] = {};
};

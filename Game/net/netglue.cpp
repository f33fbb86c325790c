// The game description, the glue's addresses and settings; the chat-room
// calls stand in until the network glue is built.
#include "net/netglue.h"

#include "core/calllog.h"

NetAddress netglueMyAddress;

uint16_t netglueGamePort;
uint16_t netglueAdPort;
int32_t netglueConnectTimeout;
char netglueLanGameKey[NETGLUE_LAN_GAME_KEY_CAPACITY];

void netglueSettingsReset()
{
    netglueMyAddress = {};
    netglueGamePort = 2500;
    netglueAdPort = 2501;
    netglueConnectTimeout = 8000;
    std::memcpy(netglueLanGameKey, NETGLUE_LAN_GAME_KEY_DEFAULT, sizeof NETGLUE_LAN_GAME_KEY_DEFAULT);
}

void chatRoomClear()
{
    STANDIN();
}

GameDescription gameDescription = [] {
    GameDescription description = {};
    description.flag = 0x562A;
    description.aiplayerDifficultyLevel = 50;
    description.aiplayerBigotry = 50;
    return description;
}();

// The game description, the glue's addresses and settings; the chat-room
// calls and the game-packet sends stand in until the network glue is built.
#include "net/netglue.h"

#include "core/calllog.h"
#include "net/netcmd.h"

#include <atomic>

NetAddress netglueMyAddress;

uint16_t netglueGamePort;
uint16_t netglueAdPort;
int32_t netglueConnectTimeout;
float netglueCaptainSilentTimeout;
float netglueProposalTimeout;
float netgluePauseAcksTimeout;
int32_t netgluePauseAcksRetries;
float netglueHeartbeatSendTime;
float netglueHeartbeatTimeout;
float netglueDropStatesSendTime;
char netglueLanGameKey[NETGLUE_LAN_GAME_KEY_CAPACITY];

void netglueSettingsReset()
{
    netglueMyAddress = {};
    netglueGamePort = 2500;
    netglueAdPort = 2501;
    netglueConnectTimeout = 8000;
    netglueCaptainSilentTimeout = 15.0f;
    netglueProposalTimeout = 5.0f;
    netgluePauseAcksTimeout = 5.0f;
    netgluePauseAcksRetries = 2;
    netglueHeartbeatSendTime = 10.0f;
    netglueHeartbeatTimeout = 25.0f;
    netglueDropStatesSendTime = 30.0f;
    std::memcpy(netglueLanGameKey, NETGLUE_LAN_GAME_KEY_DEFAULT, sizeof NETGLUE_LAN_GAME_KEY_DEFAULT);
}

void chatRoomClear()
{
    STANDIN();
}

// Per program: the installed link.
static std::atomic<const NetglueLink*> netglueLink{nullptr};

void netglueLinkSet(const NetglueLink* link)
{
    netglueLink.store(link);
}

void netglueBroadcast(const uint8_t* packet, uint32_t size)
{
    STANDIN(CALL_LOG_QUIET); // also on the glue's thread
    if (const NetglueLink* link = netglueLink.load()) {
        link->broadcast(packet, size, false);
    }
}

void netglueSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size)
{
    STANDIN(CALL_LOG_QUIET);
    if (const NetglueLink* link = netglueLink.load()) {
        link->sendToPlayer(player, packet, size, false);
    }
}

void netglueBroadcastAny(const uint8_t* packet, uint32_t size)
{
    STANDIN(CALL_LOG_QUIET);
    if (const NetglueLink* link = netglueLink.load()) {
        link->broadcast(packet, size, true);
    }
}

void netgluePointAny(int32_t player, const uint8_t* packet, uint32_t size)
{
    STANDIN(CALL_LOG_QUIET);
    if (const NetglueLink* link = netglueLink.load()) {
        link->sendToPlayer(player, packet, size, true);
    }
}

void netgluePacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer)
{
    STANDIN(CALL_LOG_QUIET);
    netcmdPacketReceived(packet, size, connectionPlayer);
}

GameDescription gameDescription = [] {
    GameDescription description = {};
    description.flag = 0x562A;
    description.aiplayerDifficultyLevel = 50;
    description.aiplayerBigotry = 50;
    return description;
}();

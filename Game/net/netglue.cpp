// The game description, the glue's addresses and settings; the chat-room
// calls and the game-packet sends stand in until the network glue is built.
#include "net/netglue.h"

#include "core/calllog.h"
#include "core/lebytes.h"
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

// ---- the game description, field by field ----------------------------------

void netglueDescriptionEncode(const GameDescription& d, uint8_t* out)
{
    uint8_t* at = out;
    for (uint16_t c : d.gameName) {
        netcmdWrite16(at, c);
        at += 2;
    }
    for (uint16_t c : d.password) {
        netcmdWrite16(at, c);
        at += 2;
    }
    std::memcpy(at, d.scenarioFile, sizeof d.scenarioFile);
    at += sizeof d.scenarioFile;
    std::memcpy(at, d.scenarioName, sizeof d.scenarioName);
    at += sizeof d.scenarioName;
    const uint8_t bytes[8] = {d.anyBehindFirewall, d.unused169[0],  d.unused169[1], d.unused169[2],
                              d.numComputers,      d.startingFleet, d.bountySize,   d.startingResources};
    std::memcpy(at, bytes, sizeof bytes);
    at += sizeof bytes;
    for (uint32_t word : {d.ResInjInterval, d.ResInjAmmount, d.ResLumpSumTime, d.ResLumpSumAmmount}) {
        netcmdWrite32(at, word);
        at += 4;
    }
    const uint8_t ai[4] = {d.aiplayerDifficultyLevel, d.aiplayerBigotry, d.unused194[0], d.unused194[1]};
    std::memcpy(at, ai, sizeof ai);
    at += sizeof ai;
    netcmdWrite16(at, d.flag);
    netcmdWrite16(at + 2, d.numPlayers);
    at += 4;
    std::memcpy(at, d.playerRows, sizeof d.playerRows);
    at += sizeof d.playerRows;
}

void netglueDescriptionDecode(const uint8_t* in, GameDescription* d)
{
    const uint8_t* at = in;
    for (uint16_t& c : d->gameName) {
        c = lebytesU16(at);
        at += 2;
    }
    for (uint16_t& c : d->password) {
        c = lebytesU16(at);
        at += 2;
    }
    std::memcpy(d->scenarioFile, at, sizeof d->scenarioFile);
    at += sizeof d->scenarioFile;
    std::memcpy(d->scenarioName, at, sizeof d->scenarioName);
    at += sizeof d->scenarioName;
    d->scenarioFile[sizeof d->scenarioFile - 1] = '\0';
    d->scenarioName[sizeof d->scenarioName - 1] = '\0';
    d->anyBehindFirewall = at[0];
    std::memcpy(d->unused169, at + 1, 3);
    d->numComputers = at[4];
    d->startingFleet = at[5];
    d->bountySize = at[6];
    d->startingResources = at[7];
    at += 8;
    d->ResInjInterval = lebytesU32(at);
    d->ResInjAmmount = lebytesU32(at + 4);
    d->ResLumpSumTime = lebytesU32(at + 8);
    d->ResLumpSumAmmount = lebytesU32(at + 12);
    at += 16;
    d->aiplayerDifficultyLevel = at[0];
    d->aiplayerBigotry = at[1];
    d->unused194[0] = at[2];
    d->unused194[1] = at[3];
    at += 4;
    d->flag = lebytesU16(at);
    d->numPlayers = lebytesU16(at + 2);
    at += 4;
    std::memcpy(d->playerRows, at, sizeof d->playerRows);
}

// The network settings of "NetTweak.script": the glue's servers and ports,
// periods and time-outs of the captaincy, keep-alive and LAN lobby, and
// their compiled defaults.
#include "core/tweak.h"
#include "net/lag.h"
#include "net/netglue.h"
#include "ui/hr.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The compiled defaults, from which the variables start and to which
// netglueSettingsReset puts them back.
struct NetglueDefaults {
    uint32_t patchBar = 0xFF0000FFu;
    uint32_t patchBarOutline = 0xFFFFFFFFu;
    float pickerRefresh = 1.0f;
    uint16_t gameExpire = 3600;
    int32_t channelExpire = 300;
    int32_t dirServers = 1;
    int32_t patchServers = 1;
    uint16_t gamePort = 2500;
    uint16_t adPort = 2501;
    int32_t connectTimeout = 8000;
    float captainSilent = 15.0f;
    float proposal = 5.0f;
    float pauseAcks = 5.0f;
    int32_t pauseAcksRetries = 2;
    float heartbeatSend = 10.0f;
    // Compare with heartbeatSend: at one send every 10, the sends at 10 and 20 both fall inside a
    // time-out of 25. Shortening this or stretching the other narrows that margin.
    float heartbeatTimeout = 25.0f;
    float dropStatesSend = 30.0f;
    float lanUserTime = 1.0f;
    float lanUserTimeout = 5.0f;
    float lanGameTime = 1.0f;
    float lanGameTimeout = 5.0f;
    int32_t roomMin = 1;
    int32_t roomMax = 50;
    int32_t waitShutdown = 1000;
};
// Being constexpr, these values initialise the variables below before any run-time initialiser, so
// code that runs during start-up in another file already finds the defaults in place.
constexpr NetglueDefaults DEFAULTS;
constexpr char ROUTING_SERVER_NAME_DEFAULT[] = "routingserv";
constexpr char PATCHNAME_DEFAULT[] = "OstravinePatch.exe";

// The next item of a list value: skips commas, blanks and tabs, ends the item
// in place and returns it; null at the end.
char* netglueListItem(char** cursor)
{
    // Works inside the caller's buffer, so the text must be writable and must outlive the returned
    // items. For "2500, 2501" the first call overwrites the comma, returns "2500" and leaves the
    // cursor on the blank; the second returns "2501"; the third returns null.
    char* at = *cursor;
    while (*at == ',' || *at == ' ' || *at == '\t') {
        ++at;
    }
    // Separators at the end of the text lead here, so "a, b, " gives two items and no empty third
    // one.
    if (*at == '\0') {
        return nullptr;
    }
    char* item = at;
    while (*at != '\0' && *at != ',' && *at != ' ' && *at != '\t') {
        ++at;
    }
    // The terminator of the whole text is not stepped over. The cursor stays on it, and the next
    // call returns null instead of reading beyond the buffer.
    if (*at != '\0') {
        *at++ = '\0';
    }
    *cursor = at;
    return item;
}

} // namespace

uint32_t PATCHBARCOLOR = DEFAULTS.patchBar;
uint32_t PATCHBAROUTLINECOLOR = DEFAULTS.patchBarOutline;
float BOREA_PICKER_REFRESH_TIME = DEFAULTS.pickerRefresh;
uint16_t BOREA_GAME_EXPIRE_TIME = DEFAULTS.gameExpire;
int32_t BOREA_CHANNEL_EXPIRE_TIME = DEFAULTS.channelExpire;
int32_t DIRSERVER_NUM = DEFAULTS.dirServers;
int32_t PATCHSERVER_NUM = DEFAULTS.patchServers;
NetglueServerPorts DIRSERVER_PORTS, PATCHSERVER_PORTS;
NetglueServerHosts DIRSERVER_IPSTRINGS, PATCHSERVER_IPSTRINGS;
uint16_t netglueGamePort = DEFAULTS.gamePort;
uint16_t netglueAdPort = DEFAULTS.adPort;
int32_t netglueConnectTimeout = DEFAULTS.connectTimeout;
float netglueCaptainSilentTimeout = DEFAULTS.captainSilent;
float netglueProposalTimeout = DEFAULTS.proposal;
float netgluePauseAcksTimeout = DEFAULTS.pauseAcks;
int32_t netgluePauseAcksRetries = DEFAULTS.pauseAcksRetries;
float netglueHeartbeatSendTime = DEFAULTS.heartbeatSend;
float netglueHeartbeatTimeout = DEFAULTS.heartbeatTimeout;
float netglueDropStatesSendTime = DEFAULTS.dropStatesSend;
// A char array cannot be initialised from another array, so the text is written out again. It has
// to match ROUTING_SERVER_NAME_DEFAULT, or the start value and the value after
// netglueSettingsReset differ; PATCHNAME below has the same tie.
char ROUTING_SERVER_NAME[32] = "routingserv";
char PATCHNAME[52] = "OstravinePatch.exe";
float LAN_ADVERTISE_USER_TIME = DEFAULTS.lanUserTime;
float LAN_ADVERTISE_USER_TIMEOUT = DEFAULTS.lanUserTimeout;
float LAN_ADVERTISE_GAME_TIME = DEFAULTS.lanGameTime;
float LAN_ADVERTISE_GAME_TIMEOUT = DEFAULTS.lanGameTimeout;
int32_t ROOM_MIN_THRESHOLD = DEFAULTS.roomMin;
int32_t ROOM_MAX_THRESHOLD = DEFAULTS.roomMax;
int32_t WAIT_SHUTDOWN_MS = DEFAULTS.waitShutdown;
char netglueLanGameKey[NETGLUE_LAN_GAME_KEY_CAPACITY] = "5e0c31b8a4f02d96";

// A setting added to this file needs three places to agree: its default, its variable and a line
// here. The table's HorseRace and PRINTLAG rows point at variables defined elsewhere, and these
// are left as they are.
void netglueSettingsReset()
{
    // Not a setting from the table, but cleared with them so that a reset also forgets this
    // machine's address.
    netglueMyAddress = {};
    PATCHBARCOLOR = DEFAULTS.patchBar;
    PATCHBAROUTLINECOLOR = DEFAULTS.patchBarOutline;
    BOREA_PICKER_REFRESH_TIME = DEFAULTS.pickerRefresh;
    BOREA_GAME_EXPIRE_TIME = DEFAULTS.gameExpire;
    BOREA_CHANNEL_EXPIRE_TIME = DEFAULTS.channelExpire;
    DIRSERVER_NUM = DEFAULTS.dirServers;
    PATCHSERVER_NUM = DEFAULTS.patchServers;
    // The lists have no compiled entries; an empty value sets their counts back to 0.
    DIRSERVER_PORTS = {};
    PATCHSERVER_PORTS = {};
    DIRSERVER_IPSTRINGS = {};
    PATCHSERVER_IPSTRINGS = {};
    netglueGamePort = DEFAULTS.gamePort;
    netglueAdPort = DEFAULTS.adPort;
    netglueConnectTimeout = DEFAULTS.connectTimeout;
    netglueCaptainSilentTimeout = DEFAULTS.captainSilent;
    netglueProposalTimeout = DEFAULTS.proposal;
    netgluePauseAcksTimeout = DEFAULTS.pauseAcks;
    netgluePauseAcksRetries = DEFAULTS.pauseAcksRetries;
    netglueHeartbeatSendTime = DEFAULTS.heartbeatSend;
    netglueHeartbeatTimeout = DEFAULTS.heartbeatTimeout;
    netglueDropStatesSendTime = DEFAULTS.dropStatesSend;
    // Bounded by the destination, so a longer default would be cut and still terminated.
    std::snprintf(ROUTING_SERVER_NAME, sizeof ROUTING_SERVER_NAME, "%s", ROUTING_SERVER_NAME_DEFAULT);
    std::snprintf(PATCHNAME, sizeof PATCHNAME, "%s", PATCHNAME_DEFAULT);
    LAN_ADVERTISE_USER_TIME = DEFAULTS.lanUserTime;
    LAN_ADVERTISE_USER_TIMEOUT = DEFAULTS.lanUserTimeout;
    LAN_ADVERTISE_GAME_TIME = DEFAULTS.lanGameTime;
    LAN_ADVERTISE_GAME_TIMEOUT = DEFAULTS.lanGameTimeout;
    ROOM_MIN_THRESHOLD = DEFAULTS.roomMin;
    ROOM_MAX_THRESHOLD = DEFAULTS.roomMax;
    WAIT_SHUTDOWN_MS = DEFAULTS.waitShutdown;
    // Copies as many bytes as the default has, so NETGLUE_LAN_GAME_KEY_CAPACITY must not be
    // smaller than that. The key has no row in netglueTweakTable.
    std::memcpy(netglueLanGameKey, NETGLUE_LAN_GAME_KEY_DEFAULT, sizeof NETGLUE_LAN_GAME_KEY_DEFAULT);
}

// Called through a table row, which supplies the destination and its size. The value text is cut
// up in place by netglueListItem.
void netglueReadPortList(const char*, char* value, void* destination, size_t size)
{
    // The destination arrives untyped, and its size is the one check that the row points at a port
    // list. On a mismatch nothing is written.
    if (size != sizeof(NetglueServerPorts)) {
        return;
    }
    // Emptied before reading, so a second list for the same key replaces the first instead of
    // adding to it.
    auto* list = static_cast<NetglueServerPorts*>(destination);
    *list = {};
    char* cursor = value;
    while (char* item = netglueListItem(&cursor)) {
        // Items beyond NETGLUE_SERVERS_MAX are still read off the text but dropped, which keeps
        // count within the array.
        if (list->count < NETGLUE_SERVERS_MAX) {
            // Text that does not start with a number gives port 0, and the cast keeps the low 16
            // bits: 70000 becomes 4464.
            list->ports[list->count++] = uint16_t(std::strtol(item, nullptr, 10));
        }
    }
}

// Follows the same steps as netglueReadPortList, with the same size check, replacement of the old
// list and limit on items.
void netglueReadHostList(const char*, char* value, void* destination, size_t size)
{
    if (size != sizeof(NetglueServerHosts)) {
        return;
    }
    auto* list = static_cast<NetglueServerHosts*>(destination);
    *list = {};
    char* cursor = value;
    while (char* item = netglueListItem(&cursor)) {
        if (list->count < NETGLUE_SERVERS_MAX) {
            // A name longer than NETGLUE_HOST_CAPACITY - 1 characters is cut there. The text is
            // copied, so the list does not depend on the value buffer afterwards.
            std::snprintf(list->hosts[list->count++], NETGLUE_HOST_CAPACITY, "%s", item);
        }
    }
}

// Rows made with tweakEntry carry a key that differs from the variable's name, so renaming such a
// variable leaves the script key alone. The reader in each row has to suit the variable's type,
// because it writes through an untyped pointer. The row of nulls marks the end; new rows go above
// it.
const TweakEntry netglueTweakTable[] = {
    TWEAK_ROW(PATCHBARCOLOR, tweakReadColor),
    TWEAK_ROW(PATCHBAROUTLINECOLOR, tweakReadColor),
    TWEAK_ROW(BOREA_PICKER_REFRESH_TIME, tweakReadReal),
    TWEAK_ROW(BOREA_GAME_EXPIRE_TIME, tweakReadUshort),
    TWEAK_ROW(BOREA_CHANNEL_EXPIRE_TIME, tweakReadInt),
    TWEAK_ROW(DIRSERVER_NUM, tweakReadInt),
    TWEAK_ROW(PATCHSERVER_NUM, tweakReadInt),
    TWEAK_ROW(DIRSERVER_PORTS, netglueReadPortList),
    TWEAK_ROW(PATCHSERVER_PORTS, netglueReadPortList),
    TWEAK_ROW(DIRSERVER_IPSTRINGS, netglueReadHostList),
    TWEAK_ROW(PATCHSERVER_IPSTRINGS, netglueReadHostList),
    tweakEntry("GAME_PORT", tweakReadUshort, netglueGamePort),
    tweakEntry("T1_Timeout", tweakReadReal, netglueCaptainSilentTimeout),
    tweakEntry("T2_Timeout", tweakReadReal, netglueProposalTimeout),
    tweakEntry("TWAITFORPAUSEACKS_Timeout", tweakReadReal, netgluePauseAcksTimeout),
    tweakEntry("TimedOutWaitingForPauseAcksGiveUpAfterNumTimes", tweakReadInt, netgluePauseAcksRetries),
    TWEAK_ROW(HorseRacePlayerDropoutTime, tweakReadReal),
    TWEAK_ROW(HorseRaceDropoutColor, tweakReadColor),
    TWEAK_ROW(ROUTING_SERVER_NAME, tweakReadStringCopy),
    TWEAK_ROW(PATCHNAME, tweakReadStringCopy),
    TWEAK_ROW(LAN_ADVERTISE_USER_TIME, tweakReadReal),
    TWEAK_ROW(LAN_ADVERTISE_USER_TIMEOUT, tweakReadReal),
    TWEAK_ROW(LAN_ADVERTISE_GAME_TIME, tweakReadReal),
    TWEAK_ROW(LAN_ADVERTISE_GAME_TIMEOUT, tweakReadReal),
    tweakEntry("AD_PORT", tweakReadUshort, netglueAdPort),
    tweakEntry("CONNECT_TIMEOUT", tweakReadInt, netglueConnectTimeout),
    tweakEntry("KEEPALIVE_SEND_IAMALIVE_TIME", tweakReadReal, netglueHeartbeatSendTime),
    tweakEntry("KEEPALIVE_IAMALIVE_TIMEOUT", tweakReadReal, netglueHeartbeatTimeout),
    tweakEntry("KEEPALIVE_SEND_ALIVESTATUS_TIME", tweakReadReal, netglueDropStatesSendTime),
    TWEAK_ROW(PRINTLAG_MINFRAMES, tweakReadInt),
    TWEAK_ROW(PRINTLAG_IFGREATERTHAN, tweakReadInt),
    TWEAK_ROW(ROOM_MIN_THRESHOLD, tweakReadInt),
    TWEAK_ROW(ROOM_MAX_THRESHOLD, tweakReadInt),
    TWEAK_ROW(WAIT_SHUTDOWN_MS, tweakReadInt),
    {nullptr, nullptr, nullptr, 0},
};

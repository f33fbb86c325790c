// The game description of a multiplayer game, one global record, and the
// addresses and settings the online-service glue shares with the game; the
// network glue that sends and compares the description is not built yet, and
// its chat-room calls and game-packet sends stand in until it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The 12-byte address of one machine: bytes 0-3 the IPv4 address (network
// byte order), the first 4 bytes of an IPX node, or a routing-server client
// id; bytes 4-5 the rest of an IPX node; bytes 8-11 the port, IPX socket or
// client id as a u16 in the low half (host order).
struct NetAddress {
    uint8_t bytes[12];
};
static_assert(sizeof(NetAddress) == 12);

inline NetAddress netAddressMake(uint32_t ipv4, uint16_t port)
{
    NetAddress address{};
    std::memcpy(address.bytes, &ipv4, 4);
    address.bytes[8] = uint8_t(port);
    address.bytes[9] = uint8_t(port >> 8);
    return address;
}

inline uint16_t netAddressPort(const NetAddress& address)
{
    return uint16_t(address.bytes[8] | address.bytes[9] << 8);
}

// Per session: this machine's address, set by the glue when a LAN session starts.
extern NetAddress netglueMyAddress;

// Per program: the network settings the glue reads; set by netglueSettingsReset.
extern uint16_t netglueGamePort;      // peer connections ("GAME_PORT"), 2500
extern uint16_t netglueAdPort;        // LAN advertisements ("AD_PORT"), 2501
extern int32_t netglueConnectTimeout; // milliseconds per connection attempt ("CONNECT_TIMEOUT"), 8000
// Captaincy and keep-alive periods in seconds, and the pause-ack retries.
extern float netglueCaptainSilentTimeout;   // "T1_Timeout", 15
extern float netglueProposalTimeout;        // "T2_Timeout", 5
extern float netgluePauseAcksTimeout;       // "TWAITFORPAUSEACKS_Timeout", 5
extern int32_t netgluePauseAcksRetries;     // "TimedOutWaitingForPauseAcksGiveUpAfterNumTimes", 2
extern float netglueHeartbeatSendTime;      // "KEEPALIVE_SEND_IAMALIVE_TIME", 10
extern float netglueHeartbeatTimeout;       // "KEEPALIVE_IAMALIVE_TIMEOUT", 25
extern float netglueDropStatesSendTime;     // "KEEPALIVE_SEND_ALIVESTATUS_TIME", 30
// The LAN game key, 16 hexadecimal digits (the settings store's "LanGameKey"):
// every machine of a LAN game must hold the same.
constexpr size_t NETGLUE_LAN_GAME_KEY_CAPACITY = 17;
constexpr char NETGLUE_LAN_GAME_KEY_DEFAULT[] = "5e0c31b8a4f02d96";
extern char netglueLanGameKey[NETGLUE_LAN_GAME_KEY_CAPACITY];
void netglueSettingsReset();

// Empties the chat room's name and description.
void chatRoomClear();

// Game packets.  The sends stand in until the game transport is built: they
// hand packets to a link that the program installs (tests, the headless
// node); with none they are dropped.  The "any" sends also work before the
// game runs.  The link hands what it receives to netgluePacketReceived with
// the player whose connection it came on.
struct NetglueLink {
    void (*broadcast)(const uint8_t* packet, uint32_t size, bool any);
    void (*sendToPlayer)(int32_t player, const uint8_t* packet, uint32_t size, bool any);
};
// The link (null: none); it must outlive its use.
void netglueLinkSet(const NetglueLink* link);
void netglueBroadcast(const uint8_t* packet, uint32_t size);
void netglueSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size);
void netglueBroadcastAny(const uint8_t* packet, uint32_t size);
void netgluePointAny(int32_t player, const uint8_t* packet, uint32_t size);
// A received game packet, to the command layer.
void netgluePacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer);

// Flags word bits.
constexpr uint16_t GAME_RESEARCH_ENABLED = 0x0008;
constexpr uint16_t GAME_HARVESTING_DISABLED = 0x0020;

// The game set-up record (616 bytes; little-endian on the wire, where it is
// written field by field).
struct GameDescription {
    uint16_t gameName[32];
    uint16_t password[20];
    char scenarioFile[32];
    char scenarioName[32];
    uint8_t anyBehindFirewall;
    uint8_t unused169[3];
    uint8_t numComputers;
    uint8_t startingFleet;
    uint8_t bountySize;
    uint8_t startingResources;
    uint32_t ResInjInterval;
    uint32_t ResInjAmmount;
    uint32_t ResLumpSumTime;
    uint32_t ResLumpSumAmmount;
    uint8_t aiplayerDifficultyLevel;
    uint8_t aiplayerBigotry;
    uint8_t unused194[2];
    uint16_t flag;
    uint16_t numPlayers;
    uint8_t playerRows[8][52];
};
static_assert(sizeof(GameDescription) == 616);

// The game being set up; the scripts give the defaults of its flags,
// difficulty and bigotry.
extern GameDescription gameDescription;

// The description's 616 bytes, field by field (saved games, the head of a
// packet recording).  Decoding ends both texts within their fields.
constexpr size_t NETGLUE_DESCRIPTION_BYTES = 616;
void netglueDescriptionEncode(const GameDescription& description, uint8_t* out);
void netglueDescriptionDecode(const uint8_t* in, GameDescription* description);

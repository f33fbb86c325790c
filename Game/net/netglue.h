// The game description of a multiplayer game, one global record, the records
// that travel with it (player rows, player options, the game advert in its
// internet and LAN forms), the room and server arrays that the glue fills
// from the directory, and the network glue through which the lobby and the
// lockstep layer change the description and send through the glue object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <mutex>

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

// Per program: the network settings ("NetTweak.script"), at their compiled
// defaults until the script sets them; netglueSettingsReset puts them back.
extern uint32_t PATCHBARCOLOR;              // patch download bar, 255,0,0
extern uint32_t PATCHBAROUTLINECOLOR;       // its outline, 255,255,255
extern float BOREA_PICKER_REFRESH_TIME;     // seconds between directory listings of the pickers, 1
extern uint16_t BOREA_GAME_EXPIRE_TIME;     // seconds of a replaced game object's life, 3600
extern int32_t BOREA_CHANNEL_EXPIRE_TIME;   // 300, unused
extern int32_t DIRSERVER_NUM;               // directory servers used, 1
extern int32_t PATCHSERVER_NUM;             // 1, unused
// Server lists: up to 10 ports and 10 host names (49 characters), entry n of
// one going with entry n of the other.
constexpr int32_t NETGLUE_SERVERS_MAX = 10;
constexpr size_t NETGLUE_HOST_CAPACITY = 50;
struct NetglueServerPorts {
    int32_t count;
    uint16_t ports[NETGLUE_SERVERS_MAX];
};
struct NetglueServerHosts {
    int32_t count;
    char hosts[NETGLUE_SERVERS_MAX][NETGLUE_HOST_CAPACITY];
};
extern NetglueServerPorts DIRSERVER_PORTS, PATCHSERVER_PORTS;
extern NetglueServerHosts DIRSERVER_IPSTRINGS, PATCHSERVER_IPSTRINGS;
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
extern char ROUTING_SERVER_NAME[32];        // "routingserv", unused
extern char PATCHNAME[52];                  // the patch program's file name, "OstravinePatch.exe"
// The LAN lobby's advertisement periods and the silence after which a user
// or a game leaves its list, in seconds: 1, 5, 1, 5.
extern float LAN_ADVERTISE_USER_TIME, LAN_ADVERTISE_USER_TIMEOUT;
extern float LAN_ADVERTISE_GAME_TIME, LAN_ADVERTISE_GAME_TIMEOUT;
// The client counts that automatic room joining prefers: 1 to 50.
extern int32_t ROOM_MIN_THRESHOLD, ROOM_MAX_THRESHOLD;
extern int32_t WAIT_SHUTDOWN_MS; // 1000, unused
// The LAN game key, 16 hexadecimal digits (the settings store's "LanGameKey"):
// every machine of a LAN game must hold the same.
constexpr size_t NETGLUE_LAN_GAME_KEY_CAPACITY = 17;
constexpr char NETGLUE_LAN_GAME_KEY_DEFAULT[] = "5e0c31b8a4f02d96";
extern char netglueLanGameKey[NETGLUE_LAN_GAME_KEY_CAPACITY];
void netglueSettingsReset();
// The table of "NetTweak.script" (34 keys).
struct TweakEntry;
extern const TweakEntry netglueTweakTable[];
// Value parsers of the server lists: items separated by commas, blanks or
// tabs; items beyond ten are ignored, host names cut to 49 characters.
void netglueReadPortList(const char* directory, char* value, void* destination, size_t size);
void netglueReadHostList(const char* directory, char* value, void* destination, size_t size);

// Game packets (a game packet's first 16-bit word is its type).  Each send
// logs a line to the service log and goes to the glue as transport kind 96,
// or to a link that the program installs instead (tests, the headless node).
// The "any" sends also work before the game runs.  The link's transport
// member, when set, also takes the glue's other transport kinds (the
// description, kicks, leaving); player -1 is a broadcast.
struct NetglueLink {
    void (*broadcast)(const uint8_t* packet, uint32_t size, bool any);
    void (*sendToPlayer)(int32_t player, const uint8_t* packet, uint32_t size, bool any);
    void (*transport)(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size) = nullptr;
};
// The link (null: none); it must outlive its use.
void netglueLinkSet(const NetglueLink* link);
void netglueBroadcast(const uint8_t* packet, uint32_t size);
void netglueSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size);
void netglueBroadcastAny(const uint8_t* packet, uint32_t size);
void netgluePointAny(int32_t player, const uint8_t* packet, uint32_t size);
// A received game packet, to the command layer (service thread), with the
// player whose connection it came on.
void netgluePacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer);

// Transport kinds of the glue's player-to-player messages that the network
// glue sends or answers.
constexpr uint8_t NETGLUE_KIND_JOIN = 16;
constexpr uint8_t NETGLUE_KIND_JOIN_CONFIRMED = 17;
constexpr uint8_t NETGLUE_KIND_JOIN_REFUSED = 18;
constexpr uint8_t NETGLUE_KIND_DESCRIPTION = 32;
constexpr uint8_t NETGLUE_KIND_LEAVE = 48;
constexpr uint8_t NETGLUE_KIND_START = 64;
constexpr uint8_t NETGLUE_KIND_GAME_PACKET = 96;
constexpr uint8_t NETGLUE_KIND_DISSOLVED = 112;
constexpr uint8_t NETGLUE_KIND_OPTIONS = 128;
constexpr uint8_t NETGLUE_KIND_KICKED = 208;

// Flags word bits.
constexpr uint16_t GAME_CLOSED = 0x0001;
constexpr uint16_t GAME_LAST_MOTHERSHIP = 0x0002;
constexpr uint16_t GAME_CAPTURE_CAPITAL = 0x0004;
constexpr uint16_t GAME_RESEARCH_ENABLED = 0x0008;
constexpr uint16_t GAME_HARVESTING_ENABLED = 0x0020;
constexpr uint16_t GAME_RESOURCE_INJECTIONS = 0x0040;
constexpr uint16_t GAME_RESOURCE_LUMP_SUM = 0x0080;
constexpr uint16_t GAME_PASSWORD_PROTECTED = 0x0100;
constexpr uint16_t GAME_UNIT_CAPS = 0x0200;
constexpr uint16_t GAME_FUEL_BURN = 0x0400;
constexpr uint16_t GAME_ALLIED_VICTORY = 0x0800;
constexpr uint16_t GAME_CRATES = 0x1000;
constexpr uint16_t GAME_START_SHIP = 0x2000;
constexpr uint16_t GAME_HYPERSPACE = 0x4000;

// One player of the game being set up (52 bytes, at 200 + 52 x index of the
// description).  Rows at and beyond the player count hold computer players,
// of which only the race is used.
constexpr size_t NETGLUE_NAME_BYTES = 18; // at most 17 characters
struct PlayerRow {
    NetAddress address;    // the player's machine
    uint16_t playerIndex;  // the row's own index when it was added
    uint8_t unused14[2];
    uint32_t baseColor;    // packed colours
    uint32_t stripeColor;
    uint32_t colorsPicked; // 0: the default colours of the row's slot
    uint16_t race;
    uint8_t behindFirewall;
    uint8_t unused31[3];
    char name[NETGLUE_NAME_BYTES];
};
static_assert(sizeof(PlayerRow) == 52 && offsetof(PlayerRow, baseColor) == 16 && offsetof(PlayerRow, race) == 28 &&
              offsetof(PlayerRow, behindFirewall) == 30 && offsetof(PlayerRow, name) == 34);

// What a joining player sends with its join request (kind 16), and a player
// when it changes its colours or race (kind 128, the first 14 bytes).
struct PlayerOptions {
    uint32_t baseColor;
    uint32_t stripeColor;
    uint32_t colorsPicked;
    uint16_t race;
    uint8_t behindFirewall; // join request only
    uint8_t unused15[3];
    char name[NETGLUE_NAME_BYTES]; // join request only
};
static_assert(sizeof(PlayerOptions) == 36 && offsetof(PlayerOptions, name) == 18);
constexpr size_t NETGLUE_OPTIONS_BYTES = 36;
constexpr size_t NETGLUE_OPTIONS_CHANGE_BYTES = 14;
void netgluePlayerOptionsEncode(const PlayerOptions& options, uint8_t* out);
// Decodes what fits in size bytes (the rest stays zero); the name ends within
// its field.
void netgluePlayerOptionsDecode(const uint8_t* in, size_t size, PlayerOptions* options);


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
    PlayerRow playerRows[8];
};
static_assert(sizeof(GameDescription) == 616);

// The game being set up; the scripts give the defaults of its flags,
// difficulty and bigotry.
extern GameDescription gameDescription;

// The description's 616 bytes, field by field (the wire, saved games, the
// head of a packet recording).  Decoding ends every text within its field and
// keeps the counts within the eight rows: at most 8 humans, and humans plus
// computer players at most 8.
constexpr size_t NETGLUE_DESCRIPTION_BYTES = 616;
void netglueDescriptionEncode(const GameDescription& description, uint8_t* out);
void netglueDescriptionDecode(const uint8_t* in, GameDescription* description);

constexpr int32_t NETGLUE_MAX_ROWS = 8;
constexpr size_t NETGLUE_GAME_NAME_CHARS = 32; // UTF-16 characters, with the 0
constexpr size_t NETGLUE_PASSWORD_CHARS = 20;

// The description is written by the service thread (joins, leaves, option
// changes of players, a received description or game start) and read by the
// lobby on the main thread; both hold this lock around every such write and
// every read the lobby makes while a session runs.
extern std::recursive_mutex netglueDescriptionMutex;

// ---- lobby state that the glue reads ----------------------------------------

// 1 TCP/IP (always on the internet), 0 IPX.
extern int32_t netUseTcpIp;
// This machine created the game being set up.
extern int32_t netIsCaptainBeforeStart;
// The most players a game admits through the chat command (2-7; 0: no limit).
// Set by the lobby, read by the service thread as players ask to join.
extern std::atomic<int32_t> netglueChatLimit;

// Whether two addresses denote the same machine: in TCP/IP mode the words at
// offset 0 are equal; in IPX mode also bytes 4 and 5.  The port never counts.
bool netglueAddressSame(const NetAddress& a, const NetAddress& b);
// "(IP:%x Port:%d)" in TCP/IP mode, "(Ether:%x,%x,%x,%x,%x,%x Port:%x)" in IPX mode.
void netglueAddressText(char* out, size_t capacity, const NetAddress& address);

// ---- the description's life ---------------------------------------------------

// Both lobby start-ups: empties the room and server arrays and resets the
// description (name, password and its bit, one player, firewall byte,
// scenario names).
void netglueInit();
// Empties the arrays again at shutdown.
void netglueClose();
// Empties the game name and password and clears the password bit.
void netglueDescriptionClearName();
// A copy of the description, taken before a captain's description replaces
// this machine's own choices and given back when the player creates a game.
// The backup is taken only when none is held and this machine is not the
// captain; restoring clears it.
void netglueDescriptionBackup();
void netglueDescriptionRestore();
bool netglueDescriptionBackupHeld();

// The name of the game this machine takes part in (UTF-16, 0-ended): the glue
// stamps outgoing transport messages with it and drops peer messages that
// name another game.  Thread-safe.
void netglueCurrentGameSet(const uint16_t name[NETGLUE_GAME_NAME_CHARS]);
void netglueCurrentGameClear();
void netglueCurrentGameGet(uint16_t out[NETGLUE_GAME_NAME_CHARS]);

// ---- players (captain; the service thread calls the first four) -------------

// A join request: 1 when a row was added (the glue confirms with kind 17 and
// broadcasts the description); 0 when the address is this machine's or has a
// row, or the name is banned; -1 when the game is full or closed (the glue
// refuses both with kind 18).  joinSize is the bytes of the join record.
int32_t netglueAddPlayer(const NetAddress& address, const uint8_t* join, uint32_t joinSize);
// Sends kind 208 to the row's player, removes the row and republishes: 1; 0
// when not the captain or the index is out of range.
int32_t netglueKickPlayer(int32_t row);
// Removes the row of the address and republishes: 1; 0 when not the captain
// or no row has it.
int32_t netglueRemovePlayer(const NetAddress& address);
// Kind 128 from a player: its row takes the colours and race, the
// description goes out to all and the rows to the lobby.
void netglueUpdatePlayer(const NetAddress& address, const uint8_t* options, uint32_t size);
// After this player changed its colours or race: the captain writes them into
// row 0 and republishes them; a player sends kind 128 to the captain.
void netglueSendMyOptions(int32_t captain);
// Kind 32 from the captain: takes a backup (if none), then the description.
// Only a whole 616-byte record is taken; 0 when it is refused.
int32_t netglueDescriptionReceived(const uint8_t* bytes, uint32_t size);
// The captain's answer to this machine's join, to the current lobby.
void netglueJoinAccepted();
void netglueJoinRefused();
// The service session has closed (for boreaWaitShutdownReady).
void netglueSessionClosed();
// mainGameEnd: the game's name is forgotten, the glue's game reset; the
// captain of an internet game keeps the name so that the lobby deletes the
// game's object once it has reconnected.
void netglueGameEnded();
// The captain leaves its game set-up (quitting: the service too).
void netglueCaptainLeave(int32_t quitting);
// The captain's advert rebuilt from the description and published where the
// game is listed: the routing server's game object, or the LAN listing.
void netglueAdvertRepublish();
// The captain sends the description to every other machine of the game as
// the transport kind given (the set-up's description, or the start).
void netglueDescriptionBroadcast(uint8_t kind);
// A player leaves its game set-up.
void netglueLeaveGame(int32_t quitting);
// The row of this machine, or -1.
int32_t netglueMyRow();

// ---- the advert -----------------------------------------------------------

// The public summary of a game (at most 160 bytes: 56 and a tail of the
// password and the scenario name, UTF-16, each with its 0).
constexpr size_t NETGLUE_ADVERT_HEAD_BYTES = 56;
constexpr size_t NETGLUE_ADVERT_BYTES = 160;
constexpr char NETGLUE_VERSION[] = "OstravineV1B";
struct GameAdvert {
    NetAddress creator;      // netglueMyAddress
    NetAddress creatorLocal; // the creator's own local address; games are pinged there
    char version[16];
    uint8_t anyBehindFirewall;
    uint8_t unused41[3];
    uint8_t gameKey[8];
    uint16_t flag;
    uint8_t numPlayers;
    uint8_t tailBytes;
    uint16_t tail[(NETGLUE_ADVERT_BYTES - NETGLUE_ADVERT_HEAD_BYTES) / 2];
};
static_assert(sizeof(GameAdvert) == NETGLUE_ADVERT_BYTES && offsetof(GameAdvert, gameKey) == 44 &&
              offsetof(GameAdvert, tail) == 56);
// Fills the advert from the description (and stores the any-firewalled byte
// in the description).
void netglueBuildGameAdvert(GameAdvert* advert);

// One entry of a game list: the game's name and its advert (224 bytes).
constexpr size_t NETGLUE_LISTING_BYTES = 224;
struct GameListing {
    uint16_t gameName[NETGLUE_GAME_NAME_CHARS];
    GameAdvert advert;
};
static_assert(sizeof(GameListing) == NETGLUE_LISTING_BYTES);
void netglueListingEncode(const GameListing& listing, uint8_t* out);
// The name and the tail end within their fields; a tail length beyond the
// field is cut to it.
void netglueListingDecode(const uint8_t* in, GameListing* listing);
// The LAN game advertisement's listing, which the LAN task broadcasts.
extern GameListing lanGameListing;

// ---- the LAN advertisements -------------------------------------------------

constexpr uint32_t LAN_AD_USER = 0, LAN_AD_GAME = 1, LAN_AD_CHAT = 2;
constexpr size_t LAN_AD_HEAD_BYTES = 16;
constexpr size_t LAN_AD_USER_BYTES = 36;
constexpr size_t LAN_AD_GAME_BYTES = 856;
constexpr size_t LAN_AD_CHAT_BYTES = 312;
constexpr size_t LAN_AD_CHAT_TEXT_BYTES = 256;

// ---- the room and server arrays (written by the service thread) ----------

constexpr int32_t NETGLUE_ARRAY_ROWS = 200;
struct NetglueRoom {
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    uint16_t description[NETGLUE_GAME_NAME_CHARS];
    uint32_t flags;       // 0x100 password, 0x200 automatic joining, low byte the language
    uint32_t clientCount;
    uint8_t address[6];   // the port big-endian, then the IPv4 bytes
};
struct NetglueServer {
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    uint16_t description[NETGLUE_GAME_NAME_CHARS];
    uint32_t load;   // the factory's routing servers
    uint32_t uptime; // seconds
    uint32_t ping;   // 0 until the lobby measures it
    uint8_t address[6];
};
struct NetglueRoomArray {
    NetglueRoom rows[NETGLUE_ARRAY_ROWS];
    int32_t count;
    int32_t changed; // set by the writer, cleared by the reader
};
struct NetglueServerArray {
    NetglueServer rows[NETGLUE_ARRAY_ROWS];
    int32_t count;
    int32_t changed;
};
extern NetglueRoomArray netglueRooms;
extern std::mutex netglueChannelMutex;
extern NetglueServerArray netglueServers;
extern std::mutex netglueServerMutex;

// The chat room this machine is in or is joining (UTF-16 names); thread-safe.
void chatRoomSet(const uint16_t* name, const uint16_t* description);
void chatRoomClear();
void chatRoomName(uint16_t out[NETGLUE_GAME_NAME_CHARS]);
void chatRoomDescription(uint16_t out[NETGLUE_GAME_NAME_CHARS]);

// ---- versions ---------------------------------------------------------------

// 1 when the text is "OstravineV1B", ignoring case.
int32_t netglueVersionMatches(const char* version);
// The directory's list of valid versions (lines separated by CR LF).
void netglueValidVersionsSet(const char* text);
// 1 when one line of the list equals the text, ignoring case.
int32_t netglueVersionListed(const char* version);
// 1 when no list has arrived yet or the version is listed.
int32_t netglueVersionValid(const char* version);
// Forgets the list (a new internet session).
void netglueValidVersionsClear();

// ---- UTF-16 texts of the records ---------------------------------------------

// Copies a 0-ended UTF-16 text into a field of capacity characters, cut and
// ended within it.
void netglueWideCopy(uint16_t* out, size_t capacity, const uint16_t* text);
// Widens a 0-ended 8-bit text (Windows-1252 bytes taken as their code points).
void netglueWiden(uint16_t* out, size_t capacity, const char* text);
size_t netglueWideLength(const uint16_t* text, size_t capacity);

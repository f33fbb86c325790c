// The game description: its record and wire form, its life across lobbies
// and games, and the captain's player table.
#include "net/netglue.h"

#include "Win32/borea.h"
#include "Win32/borealog.h"
#include "core/lebytes.h"
#include "core/mainoptions.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netgluelocal.h"
#include "render/teamcolor.h"
#include "ui/cs.h"

#include <algorithm>
#include <atomic>

// Keeps one shared gameDescription under a recursive mutex and moves it between machines as a
// fixed-size byte record. On the captain's machine, joins, option changes and removals edit the
// row table, then refresh the advert, the other machines or the lobby, depending on the change. On
// a visiting machine a received record overwrites the description, after the machine's own choices
// were set aside for a later restore. Messages are offered to netglueTransportLink first and go
// through Borea only if it declines. The current game's name lives apart, under its own mutex, and
// is cleared whenever a game is left or ends.
NetAddress netglueMyAddress;
int32_t netUseTcpIp = 1;
int32_t netIsCaptainBeforeStart;
// Zero means no limit. It is atomic because netglueAddPlayer reads it as a plain load, with no
// mutex of its own.
std::atomic<int32_t> netglueChatLimit{0};

// Everything not set here starts as zero. netglueInit does not touch the two computer-player
// settings, so they survive from one session to the next.
GameDescription gameDescription = [] {
    GameDescription description = {};
    description.flag = 0x562A;
    description.aiplayerDifficultyLevel = 50;
    description.aiplayerBigotry = 50;
    return description;
}();
// Recursive because functions that hold it call others that lock it again: netglueAddPlayer calls
// netglueAdvertRepublish, and netglueDescriptionReceived calls netglueDescriptionBackup. A plain
// mutex would deadlock there.
std::recursive_mutex netglueDescriptionMutex;

// Per program: the copy of this machine's own choices while it visits others' games.
static struct {
    GameDescription description;
    // True while description holds saved choices. It also blocks a second backup, so the first
    // copy stays until it is restored.
    bool valid;
} descriptionBackup;

// Per session: the game this machine takes part in.
static std::mutex netglueGameNameMutex;
static uint16_t netglueCurrentGameName[NETGLUE_GAME_NAME_CHARS];

// Per session: set when the service session has closed.
static std::atomic<int32_t> netglueSessionDone{0};

// A machine is the captain, once the game has been launched, when its index
// is the captain's; before that, when it created the game.
static bool netglueIsCaptain()
{
    // Captaincy changes its source at launch: netIsCaptainBeforeStart counts only until
    // netGameLaunched is set, and the player indices only after it.
    return netGameLaunched ? netMyPlayerIndex == netCaptainIndex : netIsCaptainBeforeStart != 0;
}

// ---- the description's life ---------------------------------------------------

void netglueInit()
{
    {
        // Each list is reset in its own block, so neither list mutex is held while the next one is
        // taken.
        std::lock_guard<std::mutex> lock(netglueChannelMutex);
        netglueRooms.count = 0;
        netglueRooms.changed = 0;
    }
    {
        std::lock_guard<std::mutex> lock(netglueServerMutex);
        netglueServers.count = 0;
        netglueServers.changed = 0;
    }
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // Locks the description mutex a second time on this thread, which the recursive mutex allows.
    netglueDescriptionClearName();
    // The table starts with one player, the row that netglueSendMyOptions fills when this machine
    // is the captain.
    gameDescription.numPlayers = 1;
    gameDescription.anyBehindFirewall = 0;
    std::memset(gameDescription.scenarioName, 0, sizeof gameDescription.scenarioName);
    std::memset(gameDescription.scenarioFile, 0, sizeof gameDescription.scenarioFile);
}

void netglueClose()
{
    std::lock_guard<std::mutex> rooms(netglueChannelMutex);
    netglueRooms.count = 0;
    // Taken while the room lock is still held, so code that needs both must lock the channel mutex
    // first and the server mutex second.
    std::lock_guard<std::mutex> servers(netglueServerMutex);
    netglueServers.count = 0;
}

void netglueDescriptionClearName()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    std::memset(gameDescription.gameName, 0, sizeof gameDescription.gameName);
    std::memset(gameDescription.password, 0, sizeof gameDescription.password);
    // The complement is computed as an int, hence the cast back to 16 bits. Only the password bit
    // is cleared, and the other flags keep their values.
    gameDescription.flag &= uint16_t(~GAME_PASSWORD_PROTECTED);
}

void netglueDescriptionBackup()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // Saves only once per visit. Descriptions arrive repeatedly, and by the second one
    // gameDescription already holds the host's settings, so saving again would lose this machine's
    // own. A captain's description is its own already and needs no copy.
    if (!descriptionBackup.valid && !netglueIsCaptain()) {
        descriptionBackup.description = gameDescription;
        descriptionBackup.valid = true;
    }
}

void netglueDescriptionRestore()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    if (descriptionBackup.valid) {
        gameDescription = descriptionBackup.description;
        // Marks the slot free, so the next visit can take a new backup. A restore with nothing
        // held changes nothing.
        descriptionBackup.valid = false;
    }
}

bool netglueDescriptionBackupHeld()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    return descriptionBackup.valid;
}

void netglueCurrentGameSet(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    std::lock_guard<std::mutex> lock(netglueGameNameMutex);
    netglueWideCopy(netglueCurrentGameName, NETGLUE_GAME_NAME_CHARS, name);
}

void netglueCurrentGameClear()
{
    std::lock_guard<std::mutex> lock(netglueGameNameMutex);
    std::memset(netglueCurrentGameName, 0, sizeof netglueCurrentGameName);
}

// Hands out a copy made under the lock, so the caller's text cannot change while it is being read.
void netglueCurrentGameGet(uint16_t out[NETGLUE_GAME_NAME_CHARS])
{
    std::lock_guard<std::mutex> lock(netglueGameNameMutex);
    std::memcpy(out, netglueCurrentGameName, sizeof netglueCurrentGameName);
}

// ---- players ------------------------------------------------------------------

// The most players of the current scenario, at most the table's rows.
static int32_t netglueScenarioMaxPlayers()
{
    // With no valid scenario selected, only the table size limits the players.
    if (spCurrentSelected < 0 || spCurrentSelected >= scenarioCount) {
        return NETGLUE_MAX_ROWS;
    }
    // The minimum is taken unsigned, before the cast, so a very large maxPlayers is cut to the
    // table size and cannot turn negative.
    return int32_t(std::min<uint32_t>(scenarioList[spCurrentSelected].maxPlayers, NETGLUE_MAX_ROWS));
}

// Finds this machine by address and returns -1 when it has no row. The second bound keeps the scan
// inside the table whatever numPlayers says.
int32_t netglueMyRow()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    for (int32_t row = 0; row < gameDescription.numPlayers && row < NETGLUE_MAX_ROWS; ++row) {
        if (netglueAddressSame(gameDescription.playerRows[row].address, netglueMyAddress)) {
            return row;
        }
    }
    return -1;
}

// Takes no lock itself; its callers already hold the description mutex. The row found is valid
// only while they keep it, since a removal moves later rows down.
static int32_t netglueRowOf(const NetAddress& address)
{
    for (int32_t row = 0; row < gameDescription.numPlayers && row < NETGLUE_MAX_ROWS; ++row) {
        if (netglueAddressSame(gameDescription.playerRows[row].address, address)) {
            return row;
        }
    }
    return -1;
}

// Sends one transport message of the glue's (not a game packet): to a player's
// row (-1: every other machine of the game).
static void netglueTransportSend(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    // A true result means the link has taken the message, and the Borea calls below must not send
    // it again.
    if (netglueTransportLink(player, kind, bytes, size)) {
        return;
    }
    if (player < 0) {
        boreaBroadcastPacket(kind, bytes, size);
    } else if (player < NETGLUE_MAX_ROWS) {
        // The row serves only to look up the address, so the message must be sent while that
        // player still occupies the row. An index past the table sends nothing.
        boreaSendPacketToPlayer(gameDescription.playerRows[player].address, kind, bytes, size);
    }
}

void netglueDescriptionBroadcast(uint8_t kind)
{
    // The record is encoded into a local buffer under the lock and sent from there, so this
    // function does not itself hold the mutex during the send.
    uint8_t bytes[NETGLUE_DESCRIPTION_BYTES];
    {
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        netglueDescriptionEncode(gameDescription, bytes);
    }
    netglueTransportSend(-1, kind, bytes, sizeof bytes);
}

static void netglueBroadcastDescription()
{
    netglueDescriptionBroadcast(NETGLUE_KIND_DESCRIPTION);
}

static void netgluePostRows()
{
    if (mgLanMode) {
        lgPostPlayerRows();
    } else {
        mgPostPlayerRows();
    }
}

// After a row change: the advert is rebuilt and published where the game is
// listed (the routing server's game object, or the LAN advertisement), and
// the rows go to the lobby.
void netglueAdvertRepublish()
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    GameListing listing = {};
    std::memcpy(listing.gameName, gameDescription.gameName, sizeof listing.gameName);
    netglueBuildGameAdvert(&listing.advert);
    // On a LAN, storing the listing is all that happens here. Online, it is encoded and handed to
    // the routing server.
    if (mgLanMode) {
        lanGameListing = listing;
    } else {
        uint8_t advert[NETGLUE_LISTING_BYTES];
        netglueListingEncode(listing, advert);
        // The name identifies the game and is passed separately, so the attributes start just past
        // the encoded name.
        boreaRequestReplaceGame(gameDescription.gameName, advert + sizeof listing.gameName, NETGLUE_ADVERT_BYTES, 0);
    }
}

// Returns 1 when a row was added, -1 when the game is closed or full, and 0 when no row is added
// because the address is already in the game or the name is banned. A new row updates the advert
// and the lobby; the description is not broadcast from here.
int32_t netglueAddPlayer(const NetAddress& address, const uint8_t* join, uint32_t joinSize)
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    GameDescription& d = gameDescription;
    if (netglueAddressSame(address, netglueMyAddress) || netglueRowOf(address) >= 0) {
        return 0;
    }
    const int32_t rows = d.numPlayers;
    if (rows >= NETGLUE_MAX_ROWS || (d.flag & GAME_CLOSED) != 0) {
        return -1;
    }
    if (const int32_t limit = netglueChatLimit.load(); limit != 0 && rows >= limit) {
        return -1;
    }
    const int32_t most = netglueScenarioMaxPlayers();
    // People take precedence over computer players. With most 4, 2 rows and 2 computers the game
    // is full, so computers drop to 4 - 2 - 1 = 1, and the newcomer makes 3 + 1 = 4. Only when
    // people alone fill the scenario is the join refused.
    if (rows + d.numComputers >= most) {
        if (rows >= most) {
            return -1;
        }
        d.numComputers = uint8_t(most - rows - 1);
    }
    PlayerOptions options;
    // A null or short join message is accepted here: the fields it lacks decode as zero.
    netgluePlayerOptionsDecode(join, joinSize, &options);
    if (mgBanned(options.name)) {
        return 0;
    }
    PlayerRow& row = d.playerRows[rows];
    row = {};
    row.address = address;
    row.playerIndex = uint16_t(rows);
    row.colorsPicked = options.colorsPicked;
    // A player who picked no colours gets the scheme of the row number, so the third row (rows =
    // 2) takes scheme 2.
    if (options.colorsPicked != 0) {
        row.baseColor = options.baseColor;
        row.stripeColor = options.stripeColor;
    } else {
        row.baseColor = teamColorSchemes[rows].textureColors.base;
        row.stripeColor = teamColorSchemes[rows].textureColors.stripe;
    }
    row.race = options.race;
    row.behindFirewall = options.behindFirewall;
    std::memcpy(row.name, options.name, sizeof row.name);
    // Raised only after the row is filled and before the advert and lobby are updated, since both
    // should include the new player.
    d.numPlayers = uint16_t(rows + 1);
    netglueAdvertRepublish();
    netgluePostRows();
    return 1;
}

// Removes a row, moves the later ones down, and republishes to all.
static void netglueRowRemove(int32_t index)
{
    GameDescription& d = gameDescription;
    // With 4 players and index 1, rows 2 and 3 move to 1 and 2, the count becomes 3 and the old
    // row 3 is cleared. The caller must hold the description mutex and have checked the index.
    for (int32_t row = index; row + 1 < d.numPlayers; ++row) {
        d.playerRows[row] = d.playerRows[row + 1];
    }
    d.numPlayers = uint16_t(d.numPlayers - 1);
    d.playerRows[d.numPlayers] = {};
    netMyPlayerIndex = 0;
    netPlayerCount = d.numPlayers;
    netglueAdvertRepublish();
    netglueBroadcastDescription();
    netgluePostRows();
}

int32_t netglueKickPlayer(int32_t row)
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    if (!netglueIsCaptain() || row < 0 || row >= gameDescription.numPlayers) {
        return 0;
    }
    // Must come before the removal. Afterwards this index holds the next player or an empty row,
    // and the notice would go to the wrong address.
    netglueTransportSend(row, NETGLUE_KIND_KICKED, nullptr, 0);
    netglueRowRemove(row);
    return 1;
}

int32_t netglueRemovePlayer(const NetAddress& address)
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // A machine that is not the captain gets -1, the same as for an unknown address, so only the
    // captain changes the table.
    const int32_t row = netglueIsCaptain() ? netglueRowOf(address) : -1;
    if (row < 0) {
        return 0;
    }
    netglueRowRemove(row);
    return 1;
}

// A row takes a player's colours and race; the description goes out to all
// and the rows to the lobby.
static void netglueRowOptionsTake(int32_t index, const PlayerOptions& options)
{
    // The name, address and firewall mark stay as they were at the join; an options change does
    // not carry them into the row. The caller holds the description mutex.
    PlayerRow& row = gameDescription.playerRows[index];
    row.baseColor = options.baseColor;
    row.stripeColor = options.stripeColor;
    row.colorsPicked = options.colorsPicked;
    row.race = options.race;
    netglueBroadcastDescription();
    netgluePostRows();
}

void netglueUpdatePlayer(const NetAddress& address, const uint8_t* bytes, uint32_t size)
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    const int32_t index = netglueRowOf(address);
    // The same log line covers both an unknown address and a message too short to hold the
    // changeable options.
    if (index < 0 || size < NETGLUE_OPTIONS_CHANGE_BYTES) {
        boreaLogPrint("netglueUpdatePlayer: options of %d bytes from a machine without a row ignored", int(size));
        return;
    }
    PlayerOptions options;
    netgluePlayerOptionsDecode(bytes, size, &options);
    netglueRowOptionsTake(index, options);
}

// The player's own options from its settings.
static PlayerOptions netglueMyOptions()
{
    PlayerOptions options = {};
    options.baseColor = PlayerBaseColor;
    options.stripeColor = PlayerStripeColor;
    options.colorsPicked = uint32_t(ColorsPicked);
    options.race = uint16_t(PlayerRace);
    return options;
}

void netglueSendMyOptions(int32_t captain)
{
    const PlayerOptions options = netglueMyOptions();
    if (captain) {
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        // The captain's own row is row 0, so its options are written straight into the table and
        // reach the others with the broadcast.
        netglueRowOptionsTake(0, options);
        return;
    }
    uint8_t bytes[NETGLUE_OPTIONS_BYTES];
    netgluePlayerOptionsEncode(options, bytes);
    // Goes to row 0, the captain. The whole record is encoded, but only its leading part is sent;
    // the receiver's decoder fills the rest with zeros.
    netglueTransportSend(0, NETGLUE_KIND_OPTIONS, bytes, NETGLUE_OPTIONS_CHANGE_BYTES);
}

int32_t netglueDescriptionReceived(const uint8_t* bytes, uint32_t size)
{
    // The decoder reads at fixed offsets without checking a length, so only the exact size may
    // pass.
    if (size != NETGLUE_DESCRIPTION_BYTES) {
        boreaLogPrint("netglueDescriptionReceived: a description of %u bytes refused", unsigned(size));
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // Must precede the decode, which overwrites gameDescription and with it the choices to be
    // kept.
    netglueDescriptionBackup();
    netglueDescriptionDecode(bytes, &gameDescription);
    netgluePostRows();
    return 1;
}

void netglueJoinAccepted()
{
    if (mgLanMode) {
        lgJoinGranted();
    } else {
        mgJoinGranted();
    }
}

void netglueJoinRefused()
{
    if (mgLanMode) {
        lgJoinDenied();
    } else {
        mgJoinDenied();
    }
}

void netglueSessionClosed()
{
    netglueSessionDone = 1;
    boreaShutdownReady = 1;
}

void netglueGameEnded()
{
    const bool captain = netglueIsCaptain();
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    // The name is copied out before it is cleared, because a captain online still needs it for
    // mgLeftGameName below.
    netglueCurrentGameGet(name);
    netglueCurrentGameClear();
    boreaResetGame();
    if (captain && !mgLanMode) {
        std::memcpy(mgLeftGameName, name, sizeof mgLeftGameName);
    }
}

void netglueCaptainLeave(int32_t quitting)
{
    // Only an online game has an object on the routing server to delete; a LAN game has none.
    if (!mgLanMode) {
        boreaRequestDeleteGame(gameDescription.gameName);
    }
    // Both paths carry the same message kind; quitting hands it to boreaLeaveGame, while otherwise
    // it is sent to every other machine as an ordinary message.
    if (quitting) {
        boreaLeaveGame(NETGLUE_KIND_DISSOLVED, nullptr, 0);
    } else {
        netglueTransportSend(-1, NETGLUE_KIND_DISSOLVED, nullptr, 0);
    }
    netglueCurrentGameClear();
    boreaResetGame();
}

void netglueLeaveGame(int32_t quitting)
{
    if (quitting) {
        boreaLeaveGame(NETGLUE_KIND_LEAVE, nullptr, 0);
    } else {
        // Addressed to row 0 alone, as the captain keeps the table and removes the leaver from it.
        netglueTransportSend(0, NETGLUE_KIND_LEAVE, nullptr, 0);
    }
    netglueCurrentGameClear();
    boreaResetGame();
}

// ---- the records, field by field ------------------------------------------------

void netgluePlayerOptionsEncode(const PlayerOptions& o, uint8_t* out)
{
    // The offsets are the wire format and must match netgluePlayerOptionsDecode. Bytes 15 to 17
    // are filler, zeroed so that no stale memory is sent.
    lebytesPutU32(out, o.baseColor);
    lebytesPutU32(out + 4, o.stripeColor);
    lebytesPutU32(out + 8, o.colorsPicked);
    netcmdWrite16(out + 12, o.race);
    out[14] = o.behindFirewall;
    std::memset(out + 15, 0, 3);
    std::memcpy(out + 18, o.name, sizeof o.name);
}

void netgluePlayerOptionsDecode(const uint8_t* in, size_t size, PlayerOptions* o)
{
    // Working from a zeroed buffer lets the fixed offsets be read whatever the size. A 14-byte
    // message yields colours and race, with the firewall mark 0 and the name empty; bytes beyond
    // the record are dropped.
    uint8_t bytes[NETGLUE_OPTIONS_BYTES] = {};
    if (in != nullptr) {
        std::memcpy(bytes, in, std::min(size, sizeof bytes));
    }
    *o = {};
    o->baseColor = lebytesU32(bytes);
    o->stripeColor = lebytesU32(bytes + 4);
    o->colorsPicked = lebytesU32(bytes + 8);
    o->race = lebytesU16(bytes + 12);
    o->behindFirewall = bytes[14];
    // Copies one byte less than the field holds, so the zero set above stays as terminator even
    // when the sender filled the whole name.
    std::memcpy(o->name, bytes + 18, sizeof o->name - 1);
}

static void netglueRowEncode(const PlayerRow& row, uint8_t* out)
{
    std::memcpy(out, row.address.bytes, sizeof row.address.bytes);
    netcmdWrite16(out + 12, row.playerIndex);
    // Unused bytes travel unchanged, so a row that is decoded and encoded again keeps them.
    std::memcpy(out + 14, row.unused14, 2);
    lebytesPutU32(out + 16, row.baseColor);
    lebytesPutU32(out + 20, row.stripeColor);
    lebytesPutU32(out + 24, row.colorsPicked);
    netcmdWrite16(out + 28, row.race);
    out[30] = row.behindFirewall;
    std::memcpy(out + 31, row.unused31, 3);
    std::memcpy(out + 34, row.name, sizeof row.name);
}

static void netglueRowDecode(const uint8_t* in, PlayerRow* row)
{
    std::memcpy(row->address.bytes, in, sizeof row->address.bytes);
    row->playerIndex = lebytesU16(in + 12);
    std::memcpy(row->unused14, in + 14, 2);
    row->baseColor = lebytesU32(in + 16);
    row->stripeColor = lebytesU32(in + 20);
    row->colorsPicked = lebytesU32(in + 24);
    row->race = lebytesU16(in + 28);
    row->behindFirewall = in[30];
    std::memcpy(row->unused31, in + 31, 3);
    std::memcpy(row->name, in + 34, sizeof row->name);
    // The name comes from another machine and may lack a terminator, so one is forced.
    row->name[sizeof row->name - 1] = '\0';
}

// Writes two bytes per character and returns the position just after the text, so that calls can
// be chained.
static uint8_t* netglueWideEncode(const uint16_t* text, size_t count, uint8_t* at)
{
    for (size_t i = 0; i < count; ++i, at += 2) {
        netcmdWrite16(at, text[i]);
    }
    return at;
}

static const uint8_t* netglueWideDecode(const uint8_t* at, uint16_t* text, size_t count)
{
    for (size_t i = 0; i < count; ++i, at += 2) {
        text[i] = lebytesU16(at);
    }
    // The last character is always overwritten with zero, so a text that fills the field loses one
    // character. This needs a count of at least 1.
    text[count - 1] = 0;
    return at;
}

void netglueDescriptionEncode(const GameDescription& d, uint8_t* out)
{
    // Fields are written in a fixed order with no tags or lengths. A change of order or size here
    // needs the same change in netglueDescriptionDecode and in NETGLUE_DESCRIPTION_BYTES.
    uint8_t* at = netglueWideEncode(d.gameName, NETGLUE_GAME_NAME_CHARS, out);
    at = netglueWideEncode(d.password, NETGLUE_PASSWORD_CHARS, at);
    std::memcpy(at, d.scenarioFile, sizeof d.scenarioFile);
    at += sizeof d.scenarioFile;
    std::memcpy(at, d.scenarioName, sizeof d.scenarioName);
    at += sizeof d.scenarioName;
    const uint8_t bytes[8] = {d.anyBehindFirewall, d.unused169[0],  d.unused169[1], d.unused169[2],
                              d.numComputers,      d.startingFleet, d.bountySize,   d.startingResources};
    std::memcpy(at, bytes, sizeof bytes);
    at += sizeof bytes;
    for (uint32_t word : {d.ResInjInterval, d.ResInjAmmount, d.ResLumpSumTime, d.ResLumpSumAmmount}) {
        lebytesPutU32(at, word);
        at += 4;
    }
    const uint8_t ai[4] = {d.aiplayerDifficultyLevel, d.aiplayerBigotry, d.unused194[0], d.unused194[1]};
    std::memcpy(at, ai, sizeof ai);
    at += sizeof ai;
    netcmdWrite16(at, d.flag);
    netcmdWrite16(at + 2, d.numPlayers);
    at += 4;
    // Every row is written, used or not, which keeps the record's size constant.
    for (const PlayerRow& row : d.playerRows) {
        netglueRowEncode(row, at);
        // Encoder and decoder both step by the struct's size in memory, so a change to PlayerRow's
        // size shifts the rows after the first on the wire.
        at += sizeof row;
    }
}

void netglueDescriptionDecode(const uint8_t* in, GameDescription* d)
{
    const uint8_t* at = netglueWideDecode(in, d->gameName, NETGLUE_GAME_NAME_CHARS);
    at = netglueWideDecode(at, d->password, NETGLUE_PASSWORD_CHARS);
    std::memcpy(d->scenarioFile, at, sizeof d->scenarioFile);
    at += sizeof d->scenarioFile;
    std::memcpy(d->scenarioName, at, sizeof d->scenarioName);
    at += sizeof d->scenarioName;
    // Both texts come from outside and are cut at their last byte, so later string reads stop
    // inside the field.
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
    // Caps the received count at the table size, so code indexing rows by numPlayers stays inside
    // playerRows.
    d->numPlayers = std::min<uint16_t>(lebytesU16(at + 2), NETGLUE_MAX_ROWS);
    // Relies on the cap just above: an uncapped player count could make the difference negative,
    // and the cast would wrap it to a large number. With a full table the computers become 0.
    d->numComputers = uint8_t(std::min<int32_t>(d->numComputers, NETGLUE_MAX_ROWS - d->numPlayers));
    at += 4;
    for (PlayerRow& row : d->playerRows) {
        netglueRowDecode(at, &row);
        at += sizeof row;
    }
}

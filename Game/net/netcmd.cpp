// Network command layer: the module state, the wire, the order wrappers and
// their command packets, the sends, the receive dispatcher, the on-screen
// messages and the pending move.  Command packet sizes (header, word and
// payload):
//   1 move, 15 hyperspace  52 + 2n      from, to, ships
//   2 attack, 9 special    30 + 4t + 2n targets, ships
//   3 formation            30 + 2n      formation, ships
//   4 dock                 32 + 2n      target ship, flags, ships
//   5 build, 8 timed build 34           three build values, builder
//   6 collect              30 + 2n      resource, ships
//   7 protect              30 + 2p + 2n protected ships, guards
//  10 misc                 36 + 2n      s32 value, sub-command, ships, 2 padding
//  11 auto-launch          30           player, bits
//  12 launch               30 + 2n      host, ships
//  13 alliance             34           s32 type, first player, second player
//  14 resource transfer    34           u8, u8, u8, padding, s32 amount
//  17 drop players         34           u32 mask, u32 check word
//  18 construction         38           u8 kind, padding, four u16 values, builder
//  19 research             30           four u8 values
#include "net/netcmd.h"

#include <cstring>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/chat.h"
#include "ingame/mr.h"
#include "net/alliance.h"
#include "net/autodownloadmap.h"
#include "net/captain.h"
#include "net/lag.h"
#include "net/net.h"
#include "net/netcmdlocal.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/tut.h"
#include "ui/hr.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Per game: cleared by netcmdInit.
int32_t netcmdPlayerState[NETCMD_MAX_PLAYERS];
int32_t netcmdRecordingOnePlayer;
// Indexed by universe player, giving the network player whose machine commands that computer
// player. The value 255 means none.
uint8_t netcmdComputerHost[NETCMD_MAX_PLAYERS];
int32_t netcmdPacketsBeforeStart, netcmdSyncPacketsBeforeStart, netcmdUnknownPackets, netcmdRefusedPackets;
// While nonzero, orders get no order time stamp and dock orders no speech, as both are meant for
// orders given by the player.
int32_t aiIssuingCommands;
// Set once netcmdAllPlayersReady finds nobody loading. From then on ready and player-left packets
// no longer change the player states, until netcmdInit clears it.
static int32_t netcmdAllReady;

// Per program: the message list, guarded by its mutex.
NetcmdMessage netcmdMessages[NETCMD_MESSAGE_SLOTS];
std::mutex netcmdMessageMutex;

// ---- the wire ---------------------------------------------------------------

uint16_t netcmdRead16(const uint8_t* bytes)
{
    // Low byte first, whatever the machine's own byte order: the bytes 34 12 (hex) read as 0x1234.
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t netcmdRead32(const uint8_t* bytes)
{
    // Each byte is widened before its shift. As a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void netcmdWrite16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

void netcmdWrite32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++) {
        bytes[i] = uint8_t(value >> (8 * i));
    }
}

static float netcmdBitsToFloat(uint32_t bits)
{
    // Copies the bit pattern instead of converting the value, so a float crosses the wire
    // unchanged and no pointer of the wrong type is read through.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

static uint32_t netcmdFloatToBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Reads 24 bytes at fixed offsets and tests no length, so the caller must know that the packet is
// that long. netcmdPacketReceived tests this first. The offsets must stay equal to those of
// netcmdHeaderWrite.
void netcmdHeaderRead(const uint8_t* packet, NetPacketHeader* header)
{
    header->type = netcmdRead16(packet);
    header->sender = netcmdRead16(packet + 2);
    header->number = netcmdRead32(packet + 4);
    header->syncPacket = netcmdRead16(packet + 8);
    header->syncRandom = netcmdRead16(packet + 10);
    header->syncChecksum = netcmdBitsToFloat(netcmdRead32(packet + 12));
    header->syncPlayers = int32_t(netcmdRead32(packet + 16));
    header->commandCount = netcmdRead16(packet + 20);
    header->reserved = netcmdRead16(packet + 22);
}

void netcmdHeaderWrite(uint8_t* packet, const NetPacketHeader& header)
{
    netcmdWrite16(packet, header.type);
    netcmdWrite16(packet + 2, header.sender);
    netcmdWrite32(packet + 4, header.number);
    netcmdWrite16(packet + 8, header.syncPacket);
    netcmdWrite16(packet + 10, header.syncRandom);
    netcmdWrite32(packet + 12, netcmdFloatToBits(header.syncChecksum));
    netcmdWrite32(packet + 16, uint32_t(header.syncPlayers));
    netcmdWrite16(packet + 20, header.commandCount);
    netcmdWrite16(packet + 22, header.reserved);
}

// ---- state ------------------------------------------------------------------

bool netcmdIsCaptain()
{
    return netMyPlayerIndex == netCaptainIndex;
}

// Tells whether a network player may command a universe player: itself, or a computer player that
// it hosts. Computer players come after the humans, so with 3 humans the indices from 3 up are
// looked up in netcmdComputerHost, and one human can never command another.
bool netcmdPlayerCommands(int32_t player, int32_t universePlayer)
{
    if (universePlayer == player) {
        return true;
    }
    const int32_t humans = gameDescription.numPlayers;
    return universePlayer >= humans && universePlayer < NETCMD_MAX_PLAYERS &&
           netcmdComputerHost[universePlayer] == player;
}

bool netcmdRoutesPackets()
{
    // A recorded one-player game takes the packet route too. netcmdSendCommandPacket then puts its
    // commands in the local queue instead of on the network.
    return netMultiplayerGame || netcmdRecordingOnePlayer;
}

// Brings the layer back to its state before a game. Startup is nonzero for the first call of the
// program and zero between games, and decides whether the alliance hook is installed or the
// recording and playback flags are cleared.
void netcmdInit(int32_t startup)
{
    CALL_TRACE();
    mrBannersClear();
    for (int32_t& state : netcmdPlayerState) {
        state = NETCMD_PLAYER_LOADING;
    }
    netcmdAllReady = 0;
    // The lobby launches the next game anew; until then the universe task
    // starts none and the LAN lobby hears advertisements again.  The game
    // that ended is no longer started.
    netGameLaunched = 0;
    netGameStarted = 0;
    // With no captain known, netcmdSendCommandPacket drops what it is given, so commands go
    // nowhere until an index is set.
    netCaptainIndex = -1;
    netcmdSyncSource = -1;
    netcmdPacketsBeforeStart = 0;
    netcmdSyncPacketsBeforeStart = 0;
    netcmdUnknownPackets = 0;
    netcmdRefusedPackets = 0;
    aiIssuingCommands = 0;
    {
        std::lock_guard<std::mutex> lock(netcmdMessageMutex);
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
    }
    netcmdSyncStateReset();
    netcmdDropStateReset();
    netcmdSyncErrorsReset();
    // Fills every entry with 255, which equals no player's index, so netcmdPlayerCommands grants
    // no computer player to anyone until hosts are entered.
    std::memset(netcmdComputerHost, 255, sizeof netcmdComputerHost);
    netcmdRecordingOnePlayer = 0;
    netcmdRecordReset();
    lagReset();
    if (startup) {
        cmdAllianceHookSet(allianceFormed);
    } else {
        // Left alone at startup, so that recording or playback chosen before the first call
        // survives it.
        netRecording = 0;
        netPlayback = 0;
        netPlaybackTurbo = 0;
    }
}

void netPlayerStatesClear()
{
    for (int32_t& state : netcmdPlayerState) {
        state = NETCMD_PLAYER_LOADING;
    }
}

void netcmdClose()
{
    CALL_TRACE();
    cmdAllianceHookSet(nullptr);
}

// ---- building commands --------------------------------------------------------

NetcmdBuilder netcmdBuilderBegin(uint32_t size, uint8_t code)
{
    // The builder owns this memory until netcmdBuilderSend releases it. It is zeroed, so bytes
    // that are never put go out as 0. The size must be the exact sum of what the caller will put,
    // because the whole block is sent.
    NetcmdBuilder builder{static_cast<uint8_t*>(memAlloc(size, 0)), size, 0};
    std::memset(builder.packet, 0, size);
    NetPacketHeader header{};
    header.type = NETCMD_PKT_COMMAND;
    header.sender = uint16_t(netMyPlayerIndex);
    header.commandCount = 1;
    netcmdHeaderWrite(builder.packet, header);
    builder.at = NETCMD_HEADER_SIZE;
    // The first word of a command holds the player in its high byte and the command code in its
    // low byte: player 2 with code 1 gives 0x0201. netcmdCommandPacketValid takes it apart again.
    netcmdPut16(&builder, uint16_t(uint32_t(netMyPlayerIndex) << 8 | code));
    return builder;
}

// The put functions write at the running offset and do not compare it with the size. A field added
// to a command therefore needs its bytes added to the size given to netcmdBuilderBegin.
void netcmdPut8(NetcmdBuilder* builder, uint8_t value)
{
    builder->packet[builder->at++] = value;
}

void netcmdPut16(NetcmdBuilder* builder, uint16_t value)
{
    netcmdWrite16(builder->packet + builder->at, value);
    builder->at += 2;
}

void netcmdPut32(NetcmdBuilder* builder, uint32_t value)
{
    netcmdWrite32(builder->packet + builder->at, value);
    builder->at += 4;
}

static void netcmdPutVector(NetcmdBuilder* builder, Vector3 v)
{
    netcmdPut32(builder, netcmdFloatToBits(v.x));
    netcmdPut32(builder, netcmdFloatToBits(v.y));
    netcmdPut32(builder, netcmdFloatToBits(v.z));
}

static void netcmdPutShips(NetcmdBuilder* builder, const SelectionList* ships)
{
    // A null list is written as a count of 0 with nothing after it, which agrees with netcmdCount
    // and so with the sizes worked out from it.
    const int32_t count = ships != nullptr ? ships->numShips : 0;
    netcmdPut16(builder, uint16_t(count));
    for (int32_t i = 0; i < count; i++) {
        // Ships travel by id, since a pointer means nothing on another machine.
        netcmdPut16(builder, ships->ship[i]->shipId);
    }
}

static void netcmdPutTargets(NetcmdBuilder* builder, const SelectionList* targets)
{
    const int32_t count = targets != nullptr ? targets->numShips : 0;
    netcmdPut16(builder, uint16_t(count));
    for (int32_t i = 0; i < count; i++) {
        // A target may be something other than a ship, so four bytes go out for each: its id, with
        // 0xFFFF handed in as the fallback, and its object type.
        netcmdPut16(builder, uint16_t(univObjectKindId(targets->ship[i], 0xFFFF)));
        netcmdPut16(builder, uint16_t(targets->ship[i]->objtype));
    }
}

static uint32_t netcmdCount(const SelectionList* list)
{
    return list != nullptr ? uint32_t(list->numShips) : 0;
}

void netcmdBuilderSend(NetcmdBuilder* builder)
{
    // The memory is released whether the packet was queued, sent or dropped. The pointer is
    // cleared, so a builder can be sent just once.
    netcmdSendCommandPacket(builder->packet, builder->size);
    memRelease(builder->packet);
    builder->packet = nullptr;
}

// ---- the wrappers' common steps -------------------------------------------------

static bool netcmdGuarded(bool andPaused)
{
    // Playback blocks every wrapper, since the commands then come from the recording. A pause
    // blocks only those that pass true, so building, research, launching, alliances and transfers
    // still go through while paused.
    return netPlayback || (andPaused && univPaused);
}

static void netcmdStampOrderTime(SelectionList* list)
{
    if (aiIssuingCommands || list == nullptr) {
        return;
    }
    for (int32_t i = 0; i < list->numShips; i++) {
        // Only ships have an order time, and a target list can hold other kinds of object, so the
        // type is tested before the field is written.
        if (list->ship[i]->objtype == OBJ_ShipType) {
            list->ship[i]->orderTime = universe.time;
        }
    }
}

// Filter and stamp; false when the list is left empty.
static bool netcmdPrepare(SelectionList* ships, int32_t orderType, SelectionList* stamped)
{
    // A negative order type skips the docking filter. Otherwise the caller's own list is shortened
    // in place, so whoever needs the full list afterwards must pass a copy.
    if (orderType >= 0) {
        selListDropDocking(ships, uint16_t(orderType));
    }
    if (ships->numShips == 0) {
        return false;
    }
    // The stamped list may differ from the ordered one and may be null. It is stamped only after
    // the empty test, so an order that nobody can carry out leaves no time behind.
    netcmdStampOrderTime(stamped);
    return true;
}

static void netcmdSendMoveKind(uint8_t code, SelectionList* ships, Vector3 from, Vector3 to)
{
    // The 52 bytes are the 24-byte header, the 2-byte command word, two vectors of 12 and the ship
    // count of 2. With 3 ships the packet has 58 bytes.
    NetcmdBuilder builder = netcmdBuilderBegin(52 + 2 * netcmdCount(ships), code);
    netcmdPutVector(&builder, from);
    netcmdPutVector(&builder, to);
    netcmdPutShips(&builder, ships);
    netcmdBuilderSend(&builder);
}

static void netcmdSendTargetKind(uint8_t code, SelectionList* ships, SelectionList* targets)
{
    // The 30 bytes are header, command word and two counts. Two targets and three ships give 30 +
    // 8 + 6 = 44.
    NetcmdBuilder builder = netcmdBuilderBegin(30 + 4 * netcmdCount(targets) + 2 * netcmdCount(ships), code);
    netcmdPutTargets(&builder, targets);
    netcmdPutShips(&builder, ships);
    netcmdBuilderSend(&builder);
}

static void netcmdSendMisc(uint16_t sub, int32_t value, SelectionList* ships)
{
    NetcmdBuilder builder = netcmdBuilderBegin(36 + 2 * netcmdCount(ships), NETCMD_MISC);
    netcmdPut32(&builder, uint32_t(value));
    netcmdPut16(&builder, sub);
    netcmdPutShips(&builder, ships);
    // This closing zero is part of the 36 fixed bytes; leaving it out of the size would shorten
    // the packet by two.
    netcmdPut16(&builder, 0);
    netcmdBuilderSend(&builder);
}

static void netcmdSendBuildKind(uint8_t code, int32_t a, int32_t b, int32_t c, Ship* builderShip)
{
    NetcmdBuilder builder = netcmdBuilderBegin(34, code);
    netcmdPut16(&builder, uint16_t(a));
    netcmdPut16(&builder, uint16_t(b));
    netcmdPut16(&builder, uint16_t(c));
    // 0xFFFF stands for no ship here and in the other commands that carry one ship id, so it must
    // not be used as a real id.
    netcmdPut16(&builder, builderShip != nullptr ? builderShip->shipId : 0xFFFF);
    netcmdBuilderSend(&builder);
}

// ---- the wrappers -------------------------------------------------------------

void netcmdMoveShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    // The guard stands first so that a blocked call leaves the list unfiltered and unstamped. The
    // other wrappers keep the same order.
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_MOVE, ships)) {
        return;
    }
    // On the packet route nothing is carried out here and the orders list is not used; the command
    // only goes to the captain's queue. Otherwise the order runs at once on this machine. The
    // wrappers below split in the same way.
    if (netcmdRoutesPackets()) {
        netcmdSendMoveKind(NETCMD_MOVE, ships, from, to);
    } else {
        tutGameMessage("Game_MoveIssued");
        cmdMoveShips(orders, ships, from, to);
    }
}

void netcmdHyperspaceShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to)
{
    // The -1 leaves docking ships in the list.
    if (netcmdGuarded(true) || !netcmdPrepare(ships, -1, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendMoveKind(NETCMD_HYPERSPACE, ships, from, to);
    } else {
        cmdHyperspaceShips(orders, ships, from, to);
    }
    // The ships leave the selection; only where the order ran at once do they
    // stop being selectable here: in a network game a flag of the universe
    // changes only when the command runs, alike on every machine.
    for (int32_t i = 0; i < ships->numShips; i++) {
        if (!netcmdRoutesPackets()) {
            ships->ship[i]->flags &= ~uint32_t(SOF_Selectable);
        }
        // The ships passed in must be a list of their own. If it were selCurrent itself, removing
        // entries while counting up would change the list under the loop.
        selShipRemove(selCurrent, ships->ship[i]);
    }
}

void netcmdAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    // The order time is stamped on the targets, not on the attacking ships. Protect orders do the
    // same with the protected ships.
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_ATTACK, targets)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendTargetKind(NETCMD_ATTACK, ships, targets);
    } else if (!tutorialGame || tutCommandEnabled("Attack")) {
        cmdAttackShips(orders, ships, targets);
    }
}

void netcmdFormationSet(LinkedList* orders, SelectionList* ships, int32_t formation)
{
    if (formation > CUSTOM_FORMATION) {
        debugFatalExitf(__FILE__, __LINE__, "Invalid formation %d", formation);
    }
    if (netcmdGuarded(true)) {
        return;
    }
    // The steps of netcmdPrepare are spelled out here because the stamp must wait until the
    // tutorial is known to allow the order. An order that it refuses leaves the ships' order times
    // alone.
    selListDropDocking(ships, ORDER_NONE);
    if (ships->numShips == 0) {
        return;
    }
    const bool allowed = netcmdRoutesPackets() || !tutorialGame || tutCommandEnabled("Formation");
    if (allowed) {
        netcmdStampOrderTime(ships);
    }
    if (netcmdRoutesPackets()) {
        NetcmdBuilder builder = netcmdBuilderBegin(30 + 2 * netcmdCount(ships), NETCMD_FORMATION);
        netcmdPut16(&builder, uint16_t(formation));
        netcmdPutShips(&builder, ships);
        netcmdBuilderSend(&builder);
    } else if (allowed) {
        formationShips(orders, ships, formation);
    }
}

// The speech of a dock order that the player gave.
static void netcmdDockSpeech(SelectionList* ships, uint32_t flags, Ship* target)
{
    if (aiIssuingCommands || ships->numShips == 0 || target == nullptr) {
        return;
    }
    Ship* first = ships->ship[0];
    // A ship with no owner speaks for player 0.
    const int32_t player = first->owner != nullptr ? first->owner->index : 0;
    if (flags == DOCK_TO_RETIRE) {
        speechEventRequest(first, SPEECH_RetireAcknowledged, 0, 0, player, 0, 0.0f, 0);
    } else {
        speechEventRequest(first, SPEECH_DockAcknowledged, target->shipType, 0, player, 0, 0.0f, 0);
    }
}

void netcmdDockShips(LinkedList* orders, SelectionList* ships, uint32_t flags, Ship* target)
{
    if (netcmdGuarded(true)) {
        return;
    }
    // Research ships are taken out of a plain dock order and stay in when the retire bit is set.
    // This comes before netcmdPrepare so that a list left empty by it ends the call there.
    if ((flags & DOCK_TO_RETIRE) == 0) {
        selListDropResearchShips(ships);
    }
    if (!netcmdPrepare(ships, ORDER_DOCK, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        NetcmdBuilder builder = netcmdBuilderBegin(32 + 2 * netcmdCount(ships), NETCMD_DOCK);
        netcmdPut16(&builder, target != nullptr ? target->shipId : 0xFFFF);
        netcmdPut16(&builder, uint16_t(flags));
        netcmdPutShips(&builder, ships);
        netcmdBuilderSend(&builder);
    } else if (!tutorialGame || tutCommandEnabled("Dock")) {
        dockShips(orders, ships, flags, target);
    }
    // Spoken when the order is given, on the packet route too, so the player hears the answer
    // without waiting for the command to come back and run.
    netcmdDockSpeech(ships, flags, target);
}

void netcmdConstructionJob(int32_t kind, LinkedList* orders, int32_t a, int32_t b, int32_t c, int32_t d, Ship* builderShip)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        cmdConstructionJob(kind, orders, a, b, c, d, builderShip);
        return;
    }
    // The 38 bytes are header and command word (26), kind and padding (2), and five 16-bit values
    // (10). The values are cut to 16 bits on the wire.
    NetcmdBuilder builder = netcmdBuilderBegin(38, NETCMD_CONSTRUCTION);
    netcmdPut8(&builder, uint8_t(kind));
    netcmdPut8(&builder, 0);
    netcmdPut16(&builder, uint16_t(a));
    netcmdPut16(&builder, uint16_t(b));
    netcmdPut16(&builder, uint16_t(c));
    netcmdPut16(&builder, uint16_t(d));
    netcmdPut16(&builder, builderShip != nullptr ? builderShip->shipId : 0xFFFF);
    netcmdBuilderSend(&builder);
}

void netcmdBuildShip(LinkedList* orders, int32_t a, int32_t b, int32_t c, Ship* builder)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendBuildKind(NETCMD_BUILDSHIP, a, b, c, builder);
    } else {
        cmdBuiltShipCreate(orders, a, b, c, builder);
    }
}

void netcmdBuildShipTimed(LinkedList* orders, int32_t a, int32_t b, int32_t c, Ship* builder)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendBuildKind(NETCMD_TIMEDBUILD, a, b, c, builder);
    } else {
        cmdBuildShipTimed(orders, a, b, c, builder);
    }
}

void netcmdCollectResources(LinkedList* orders, SelectionList* ships, ResourceObject* resource)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_COLLECT, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        NetcmdBuilder builder = netcmdBuilderBegin(30 + 2 * netcmdCount(ships), NETCMD_COLLECT);
        // 0xFFFF on the wire tells that no resource was named.
        netcmdPut16(&builder, resource != nullptr ? resource->resourceId : 0xFFFF);
        netcmdPutShips(&builder, ships);
        netcmdBuilderSend(&builder);
    } else {
        harvestShips(orders, ships, resource);
    }
}

void netcmdProtectShips(LinkedList* orders, SelectionList* ships, SelectionList* protectees)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_NONE, protectees)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        NetcmdBuilder builder =
            netcmdBuilderBegin(30 + 2 * netcmdCount(protectees) + 2 * netcmdCount(ships), NETCMD_PROTECT);
        // The two lists have the same form, each a count and its ids, so nothing but their order
        // tells them apart: protected ships first, then guards.
        netcmdPutShips(&builder, protectees);
        netcmdPutShips(&builder, ships);
        netcmdBuilderSend(&builder);
    } else {
        cmdProtectShips(orders, ships, protectees);
    }
}

// One special order, to the captain or at once.
static void netcmdSpecialOne(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    if (netcmdRoutesPackets()) {
        netcmdSendTargetKind(NETCMD_SPECIAL, ships, targets);
    } else if (!tutorialGame || tutCommandEnabled("Special")) {
        cmdSpecialShips(orders, ships, targets);
    }
}

void netcmdSpecialShips(LinkedList* orders, SelectionList* ships, SelectionList* targets)
{
    CALL_TRACE();
    if (netcmdGuarded(true)) {
        return;
    }
    const bool hasTargets = targets != nullptr && targets->numShips > 0;
    // Without targets the ships themselves get the order time.
    if (!netcmdPrepare(ships, ORDER_SPECIAL, hasTargets ? targets : ships)) {
        return;
    }
    // Salvage corvettes each go alone with the whole target list, the others together.
    SelectionList* rest = selListAlloc(ships->numShips);
    // The list has room for all the ships and starts at a count of 0, because the count is the
    // index at which the loop appends.
    rest->numShips = 0;
    SelectionList* one = selListAlloc(1);
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (ship->shipType == SalCapCorvette) {
            // The one-ship list is reused for each corvette. Two salvage corvettes among five
            // ships thus give three commands: one for each corvette and one for the other three
            // ships.
            one->numShips = 1;
            one->ship[0] = ship;
            netcmdSpecialOne(orders, one, targets);
        } else {
            rest->ship[rest->numShips++] = ship;
        }
    }
    // A group made up of salvage corvettes alone leaves nothing here, and no command with an empty
    // ship list is sent.
    if (rest->numShips > 0) {
        netcmdSpecialOne(orders, rest, targets);
    }
    memRelease(one);
    memRelease(rest);
}

void netcmdHaltShips(LinkedList* orders, SelectionList* ships)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_HALT, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        // Halt, scuttle, tactics, kamikaze and parade share one packet form and differ in the
        // sub-command. The value is 0 for all of them except tactics.
        netcmdSendMisc(MISCCMD_HALT, 0, ships);
    } else {
        cmdHaltShips(orders, ships);
    }
}

void netcmdScuttleShips(LinkedList* orders, SelectionList* ships)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, -1, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendMisc(MISCCMD_SCUTTLE, 0, ships);
    } else {
        cmdScuttleShips(orders, ships);
    }
}

void netcmdTacticsSet(LinkedList* orders, SelectionList* ships, int32_t tactics)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, -1, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendMisc(MISCCMD_TACTICS, tactics, ships);
    } else {
        cmdTacticsSet(orders, ships, tactics);
    }
}

void netcmdKamikazeShips(LinkedList* orders, SelectionList* ships)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_NONE, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendMisc(MISCCMD_KAMIKAZE, 0, ships);
    } else {
        cmdKamikazeShips(orders, ships);
    }
}

void netcmdParadeShips(LinkedList* orders, SelectionList* ships)
{
    if (netcmdGuarded(true) || !netcmdPrepare(ships, ORDER_NONE, ships)) {
        return;
    }
    if (netcmdRoutesPackets()) {
        netcmdSendMisc(MISCCMD_PARADE, 0, ships);
    } else {
        cmdParadeShips(orders, ships);
    }
}

void netcmdAutoLaunchSet(int32_t player, uint32_t bits)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        // The direct call takes the bits first and the player second, while the packet carries the
        // player first.
        cmdAutoLaunchSet(bits, player);
        return;
    }
    NetcmdBuilder builder = netcmdBuilderBegin(30, NETCMD_AUTOLAUNCH);
    netcmdPut16(&builder, uint16_t(player));
    netcmdPut16(&builder, uint16_t(bits));
    netcmdBuilderSend(&builder);
}

void netcmdAllianceRequest(int32_t type, int32_t first, int32_t second)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        cmdAllianceRequest(type, first, second);
        return;
    }
    NetcmdBuilder builder = netcmdBuilderBegin(34, NETCMD_ALLIANCE);
    netcmdPut32(&builder, uint32_t(type));
    netcmdPut16(&builder, uint16_t(first));
    netcmdPut16(&builder, uint16_t(second));
    netcmdBuilderSend(&builder);
}

void netcmdLaunchShips(LinkedList* orders, SelectionList* ships, Ship* host)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        cmdLaunchShips(orders, ships, host);
        return;
    }
    NetcmdBuilder builder = netcmdBuilderBegin(30 + 2 * netcmdCount(ships), NETCMD_LAUNCH);
    netcmdPut16(&builder, host != nullptr ? host->shipId : 0xFFFF);
    netcmdPutShips(&builder, ships);
    netcmdBuilderSend(&builder);
}

void netcmdResourcesTransfer(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        // The second and third arguments change places in this call, and the packet below puts
        // them in the same turned order. Both routes must keep it, or a transfer would mean
        // something else in a network game.
        cmdResourcesTransfer(a, c, b, d, e);
        return;
    }
    NetcmdBuilder builder = netcmdBuilderBegin(34, NETCMD_RUTRANSFER);
    netcmdPut8(&builder, uint8_t(c));
    netcmdPut8(&builder, uint8_t(b));
    netcmdPut8(&builder, uint8_t(e));
    netcmdPut8(&builder, 0);
    netcmdPut32(&builder, uint32_t(d));
    netcmdBuilderSend(&builder);
}

void netcmdResearchCommand(int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (netcmdGuarded(false)) {
        return;
    }
    if (!netcmdRoutesPackets()) {
        cmdResearchCommand(a, b, c, d);
        return;
    }
    NetcmdBuilder builder = netcmdBuilderBegin(30, NETCMD_RESEARCH);
    netcmdPut8(&builder, uint8_t(a));
    netcmdPut8(&builder, uint8_t(b));
    netcmdPut8(&builder, uint8_t(c));
    netcmdPut8(&builder, uint8_t(d));
    netcmdBuilderSend(&builder);
}

void netcmdDropPlayersSend(uint32_t mask)
{
    NetcmdBuilder builder = netcmdBuilderBegin(34, NETCMD_DROPPLAYERS);
    netcmdPut32(&builder, mask);
    // The captain adds a word worked out from the mask; anyone else sends 0. The captain's packet
    // goes straight into its own queue and so does not pass netcmdCommandPacketValid, which
    // refuses this code.
    netcmdPut32(&builder, netcmdIsCaptain() ? netcmdDropCheckWord(mask) : 0);
    netcmdBuilderSend(&builder);
}

// ---- sending ----------------------------------------------------------------

void netcmdSendCommandPacket(const uint8_t* packet, uint32_t size)
{
    if (netPlayback || netCaptainIndex < 0) {
        return;
    }
    // The captain's commands, and those of a recorded one-player game, enter the local queue
    // directly. Everyone else's go to the captain, whose receive dispatcher puts them in that same
    // queue.
    if (netcmdRecordingOnePlayer || netcmdIsCaptain()) {
        netcmdCommandQueuePut(packet, size);
    } else {
        netglueSendToPlayer(netCaptainIndex, packet, size);
    }
}

void netcmdBroadcastSyncPacket(const uint8_t* packet, uint32_t size)
{
    if (netPlayback) {
        return;
    }
    netglueBroadcast(packet, size);
    // The sender queues its own packet as well, in the same queue that netcmdPacketReceived fills
    // on the other machines, so that all of them take their commands from sync packets.
    netcmdSyncQueuePut(packet, size);
}

void netcmdBroadcastPacket(const uint8_t* packet, uint32_t size)
{
    netglueBroadcast(packet, size);
}

void netcmdSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size)
{
    netglueSendToPlayer(player, packet, size);
}

// A 24-byte packet of the type with sender and number.
static void netcmdFixedPacket(uint8_t* packet, uint16_t type, uint32_t number)
{
    NetPacketHeader header{};
    header.type = type;
    header.sender = uint16_t(netMyPlayerIndex);
    header.number = number;
    netcmdHeaderWrite(packet, header);
}

void netcmdSendReady(int32_t index)
{
    CALL_TRACE();
    uint8_t packet[NETCMD_HEADER_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_PLAYER_READY, uint32_t(index));
    netglueSendToPlayer(netCaptainIndex, packet, sizeof packet);
}

// The receiver refuses this packet when the index differs from the sender, so a player can
// announce only its own leaving. The same holds for netcmdSendLeftNotice.
void netcmdSendPlayerLeft(int32_t index)
{
    uint8_t packet[NETCMD_HEADER_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_PLAYER_LEFT, uint32_t(index));
    netglueBroadcast(packet, sizeof packet);
}

void netcmdSendLeftNotice(int32_t index)
{
    uint8_t packet[NETCMD_HEADER_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_LEFT_NOTICE, uint32_t(index));
    netglueBroadcast(packet, sizeof packet);
}

void netcmdSendResendRequest(uint32_t first, uint32_t last)
{
    uint8_t packet[NETCMD_RESEND_REQUEST_SIZE];
    // The first number wanted travels in the header's number field and the last in the four bytes
    // after the header.
    netcmdFixedPacket(packet, NETCMD_PKT_RESEND_REQUEST, first);
    netcmdWrite32(packet + NETCMD_HEADER_SIZE, last);
    netglueSendToPlayer(netCaptainIndex, packet, sizeof packet);
}

void netcmdSendSyncError()
{
    uint8_t packet[NETCMD_HEADER_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_SYNC_ERROR, uint32_t(netcmdSyncErrors.playerFrame));
    netglueBroadcast(packet, sizeof packet);
}

void netcmdSendHeartbeat()
{
    uint8_t packet[NETCMD_HEADER_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_HEARTBEAT, uint32_t(netMyPlayerIndex));
    netglueSendToPlayer(netCaptainIndex, packet, sizeof packet);
}

void netcmdSendDropStates()
{
    uint8_t packet[NETCMD_DROP_STATES_SIZE];
    netcmdFixedPacket(packet, NETCMD_PKT_DROP_STATES, 0);
    {
        // The lock covers the copy alone and is released before the broadcast, so no other user of
        // the states waits for the network.
        std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
        std::memcpy(packet + NETCMD_HEADER_SIZE, netcmdDropStates, NETCMD_MAX_PLAYERS);
    }
    netglueBroadcast(packet, sizeof packet);
}

void netcmdSendHorseRacePacket(const uint8_t* packet, uint32_t size)
{
    if (!netMultiplayerGame || netCaptainIndex < 0) {
        return;
    }
    if (netcmdIsCaptain()) {
        // The captain passes its progress to the others and takes it in itself. Another player
        // only sends; its own progress comes back with the captain's broadcast.
        netglueBroadcast(packet, size);
        hrProgressReceive(packet, size);
    } else {
        netglueSendToPlayer(netCaptainIndex, packet, size);
    }
}

static uint16_t netcmdChatRecipients(const uint8_t* packet)
{
    // Bit n of the 16-bit mask at offset 28 stands for player n: 0x0005 addresses players 0 and 2.
    return netcmdRead16(packet + 28);
}

// Sends a chat packet to each recipient of its mask but the local player.
static void netcmdChatToRecipients(const uint8_t* packet, uint32_t size)
{
    const uint16_t mask = netcmdChatRecipients(packet);
    for (int32_t player = 0; player < NETCMD_MAX_PLAYERS; player++) {
        if ((mask & (1u << player)) != 0 && player != netMyPlayerIndex) {
            netglueSendToPlayer(player, packet, size);
        }
    }
}

// Returns 0 when there is no multiplayer game or the packet is too short, -1 when no captain is
// known, and 1 once the packet has been handed on. A result of 1 does not tell that anyone
// received it.
int32_t netcmdSendChatPacket(uint8_t* packet, uint32_t size)
{
    if (!netMultiplayerGame || size < NETCMD_CHAT_MIN_SIZE) {
        return 0;
    }
    if (netCaptainIndex < 0) {
        return -1;
    }
    // The word at offset 24 tells whether the captain has already passed the packet on. It starts
    // at 0, which asks the captain to relay it, and the relay sets it to 1.
    netcmdWrite16(packet + 24, 0);
    if (netcmdIsCaptain()) {
        netcmdChatToRecipients(packet, size);
    } else {
        netglueSendToPlayer(netCaptainIndex, packet, size);
    }
    return 1;
}

// Hands a chat packet to the loading screen's chat with its text ending in
// a terminating zero within the packet.
static void netcmdChatDeliver(const uint8_t* packet, uint32_t size)
{
    uint8_t copy[NETCMD_CHAT_MAX_SIZE];
    std::memcpy(copy, packet, size);
    // The packet's last two bytes are overwritten, so text that fills the packet to its end loses
    // them. The size must already lie between the least and greatest chat sizes, or the copy would
    // not fit its buffer.
    copy[size - 2] = 0;
    copy[size - 1] = 0;
    hrChatReceive(copy, size);
}

void netcmdChatPacketRelay(const uint8_t* packet, uint32_t size)
{
    if (size < NETCMD_CHAT_MIN_SIZE || size > NETCMD_CHAT_MAX_SIZE) {
        return;
    }
    uint8_t copy[NETCMD_CHAT_MAX_SIZE];
    std::memcpy(copy, packet, size);
    // A packet that is already marked is not sent round again. The mark is set in the copy before
    // sending, and receivers accept marked packets only from the captain.
    if (netcmdRead16(copy + 24) == 0) {
        netcmdWrite16(copy + 24, 1);
        netcmdChatToRecipients(copy, size);
    }
    // The captain sees a chat only if its own bit is in the mask; a whisper between two others
    // passes through without being shown.
    if ((netcmdChatRecipients(copy) & (1u << netMyPlayerIndex)) != 0) {
        netcmdChatDeliver(copy, size);
    }
}

// ---- receiving --------------------------------------------------------------

uint32_t netcmdPacketMinSize(uint16_t type, const uint8_t* packet, uint32_t size)
{
    switch (type) {
    case NETCMD_PKT_COMMAND:
        return NETCMD_HEADER_SIZE + 2;
    case NETCMD_PKT_RESEND_REQUEST:
        return NETCMD_RESEND_REQUEST_SIZE;
    case NETCMD_PKT_DROP_STATES:
        return NETCMD_DROP_STATES_SIZE;
    case NETCMD_PKT_CAPTAINCY:
        // The length is tested before byte 24 is read. A shorter packet gets 28 as its least size
        // and is then refused by the caller for being too short.
        return size >= 28 && (packet[24] & 0x80) != 0 ? 60 : 28;
    case NETCMD_PKT_HORSE_RACE:
        return NETCMD_HORSE_RACE_SIZE;
    case NETCMD_PKT_CHAT:
        // The kind at offset 26 is likewise read only when the packet reaches that far.
        return size >= 28 && netcmdRead16(packet + 26) == NETCMD_CHAT_KIND_ALLIANCE ? NETCMD_ALLIANCE_MESSAGE_SIZE
                                                                                    : NETCMD_CHAT_MIN_SIZE;
    case NETCMD_PKT_LAG_PROBE:
        return NETCMD_LAG_PROBE_SIZE;
    default:
        return NETCMD_HEADER_SIZE;
    }
}

static void netcmdRefuse()
{
    // An atomic step, so that counts from different threads are not lost. Relaxed order is enough
    // because no other data depends on the counter.
    __atomic_add_fetch(&netcmdRefusedPackets, 1, __ATOMIC_RELAXED);
}

// A chat packet's sender field names the connection's player; a relayed
// one comes from the captain.
static bool netcmdChatSenderValid(const uint8_t* packet, int32_t connectionPlayer)
{
    // A negative index means that there is no connection to compare with, and the sender field is
    // taken as it stands.
    if (connectionPlayer < 0) {
        return true;
    }
    if (netcmdRead16(packet + 24) != 0) {
        return connectionPlayer == netCaptainIndex;
    }
    // For chat, the header's number field holds the player who wrote it, which still names the
    // writer after a relay.
    return netcmdRead32(packet + 4) == uint32_t(connectionPlayer);
}

static void netcmdChatReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer)
{
    if (size > NETCMD_CHAT_MAX_SIZE || !netcmdChatSenderValid(packet, connectionPlayer)) {
        netcmdRefuse();
        return;
    }
    if (netcmdIsCaptain()) {
        netcmdChatPacketRelay(packet, size);
    } else {
        netcmdChatDeliver(packet, size);
    }
}

// The captain takes a command packet only as one command of the
// connection's player, and never a drop command.
static bool netcmdCommandPacketValid(const uint8_t* packet, uint32_t size, const NetPacketHeader& header,
                                     int32_t connectionPlayer)
{
    if (header.commandCount != 1 || size < NETCMD_HEADER_SIZE + 2) {
        return false;
    }
    const uint16_t word = netcmdRead16(packet + NETCMD_HEADER_SIZE);
    // Without a connection index the header's sender is used instead.
    const int32_t player = connectionPlayer >= 0 ? connectionPlayer : int32_t(header.sender);
    // The player in the high byte must be the one who sent the packet: a word of 0x0301 is
    // accepted from player 3 and refused from player 2.
    return (word >> 8) == player && (word & 0xFF) != NETCMD_DROPPLAYERS;
}

static void netcmdReceivedBeforeStart(const uint8_t* packet, uint32_t size, const NetPacketHeader& header,
                                      int32_t connectionPlayer)
{
    // Before the start, sync and command packets are counted and dropped. Only chat and map files
    // are acted on, since both are used while no game runs.
    __atomic_add_fetch(&netcmdPacketsBeforeStart, 1, __ATOMIC_RELAXED);
    if (header.type == NETCMD_PKT_SYNC) {
        __atomic_add_fetch(&netcmdSyncPacketsBeforeStart, 1, __ATOMIC_RELAXED);
    } else if (header.type == NETCMD_PKT_CHAT) {
        netcmdChatReceived(packet, size, connectionPlayer);
    } else if (header.type == NETCMD_PKT_MAP_FILE) {
        autodownloadmapPacketReceived(packet, size);
    }
}

// Every received packet enters here. It is tested for length, then for its sender, then for
// whether the game has started, and is finally handed to the queue or handler of its type. A new
// packet type needs its least size in netcmdPacketMinSize, because its handler relies on that
// length.
void netcmdPacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer)
{
    if (packet == nullptr || size < NETCMD_HEADER_SIZE) {
        netcmdRefuse();
        return;
    }
    NetPacketHeader header;
    netcmdHeaderRead(packet, &header);
    if (size < netcmdPacketMinSize(header.type, packet, size)) {
        netcmdRefuse();
        return;
    }
    // Chat is relayed by the captain and a lag probe comes back from it
    // carrying its first sender, and so does every player's loading progress
    // (the captain passes it on to all); every other packet names its
    // connection.
    const bool relayed = header.type == NETCMD_PKT_CHAT || header.type == NETCMD_PKT_LAG_PROBE ||
                         (header.type == NETCMD_PKT_HORSE_RACE && connectionPlayer == netCaptainIndex);
    // On player 1's connection a packet that names player 2 as its sender is refused. A negative
    // connection index skips the comparison.
    if (!relayed && connectionPlayer >= 0 && header.sender != connectionPlayer) {
        netcmdRefuse();
        return;
    }
    // A launched game counts as started even while the main game is not yet running, so that
    // packets arriving during loading reach their queues.
    if (!mainGameRunning && !netGameLaunched) {
        netcmdReceivedBeforeStart(packet, size, header, connectionPlayer);
        return;
    }
    const bool playerIndexOk = header.sender < netPlayerCount;
    switch (header.type) {
    case NETCMD_PKT_SYNC:
        netcmdSyncQueuePut(packet, size);
        break;
    case NETCMD_PKT_COMMAND:
        if (!netcmdCommandPacketValid(packet, size, header, connectionPlayer)) {
            netcmdRefuse();
            break;
        }
        netcmdCommandQueuePut(packet, size);
        break;
    case NETCMD_PKT_RESENT_SYNC:
        netcmdResendQueuePut(packet, size);
        break;
    case NETCMD_PKT_RESEND_REQUEST:
        netcmdResendRequestHandle(packet, size, connectionPlayer);
        break;
    case NETCMD_PKT_CAPTAINCY:
        msgQueueLock(&netcmdCaptaincyQueue);
        msgQueuePut(&netcmdCaptaincyQueue, packet, size);
        msgQueueUnlock(&netcmdCaptaincyQueue);
        break;
    case NETCMD_PKT_PLAYER_READY:
        // The sender is used as an array index below, hence the test against the player count.
        if (playerIndexOk && !netcmdAllReady) {
            __atomic_store_n(&netcmdPlayerState[header.sender], NETCMD_PLAYER_READY, __ATOMIC_RELAXED);
        }
        break;
    case NETCMD_PKT_PLAYER_LEFT:
        // Number and sender must agree, so that a player can report only itself as gone.
        if (header.number != header.sender) {
            netcmdRefuse();
        } else if (!netcmdAllReady) {
            netcmdPlayerLeft(int32_t(header.number), 0);
        }
        break;
    case NETCMD_PKT_LEFT_NOTICE:
        if (header.number != header.sender) {
            netcmdRefuse();
        } else {
            netcmdPlayerSetLeft(int32_t(header.number));
        }
        break;
    case NETCMD_PKT_HEARTBEAT:
        if (netCaptainIndex >= 0 && netcmdIsCaptain()) {
            netcmdHeartbeatHandle(header);
        }
        break;
    case NETCMD_PKT_DROP_STATES:
        // The captain holds the states itself and ignores such packets; the others take them from
        // the captain alone.
        if (netCaptainIndex >= 0 && !netcmdIsCaptain()) {
            if (header.sender != netCaptainIndex) {
                netcmdRefuse();
            } else {
                netcmdDropStatesReceived(packet);
            }
        }
        break;
    case NETCMD_PKT_SYNC_ERROR:
        // Every error is counted, but only the first one stores its frame, which is where the
        // machines began to differ.
        if (__atomic_add_fetch(&netcmdSyncErrors.playerErrors, 1, __ATOMIC_RELAXED) == 1) {
            __atomic_store_n(&netcmdSyncErrors.playerFrame, int32_t(header.number), __ATOMIC_RELAXED);
        }
        break;
    case NETCMD_PKT_HORSE_RACE:
        if (netcmdIsCaptain()) {
            netglueBroadcast(packet, size);
        }
        hrProgressReceive(packet, size);
        break;
    case NETCMD_PKT_CHAT:
        netcmdChatReceived(packet, size, connectionPlayer);
        break;
    case NETCMD_PKT_LAG_PROBE: lagProbeReceived(packet, size, connectionPlayer); break;
    case NETCMD_PKT_MAP_FILE:
        autodownloadmapPacketReceived(packet, size);
        break;
    default:
        __atomic_add_fetch(&netcmdUnknownPackets, 1, __ATOMIC_RELAXED);
        break;
    }
}

// Marks a player as dropped or left and, if it was the captain, passes the captaincy on. An index
// outside the player count is ignored.
void netcmdPlayerLeft(int32_t index, int32_t dropped)
{
    if (index < 0 || index >= netPlayerCount || index >= NETCMD_MAX_PLAYERS) {
        return;
    }
    if (dropped) {
        netcmdPlayerState[index] = NETCMD_PLAYER_DROPPED;
        captainLog(0, "Player %d dropped out", index);
    } else {
        netcmdPlayerState[index] = NETCMD_PLAYER_LEFT;
    }
    if (index == netCaptainIndex) {
        // The next index takes over, wrapping at the end: with 3 players, captain 2 is followed by
        // player 0. The sync source must move with it.
        netCaptainIndex = (index + 1) % netPlayerCount;
        netcmdSyncSource = netCaptainIndex;
    }
}

// Changes the state alone. Unlike netcmdPlayerLeft, it leaves the captain's index as it is.
void netcmdPlayerSetLeft(int32_t index)
{
    if (index >= 0 && index < netPlayerCount && index < NETCMD_MAX_PLAYERS) {
        __atomic_store_n(&netcmdPlayerState[index], NETCMD_PLAYER_LEFT, __ATOMIC_RELAXED);
    }
}

int32_t netcmdAllPlayersReady()
{
    if (netPlayerCount < 1) {
        return 1;
    }
    for (int32_t player = 0; player < netPlayerCount && player < NETCMD_MAX_PLAYERS; player++) {
        // Only a player still loading holds up the start; one who left or dropped out does not.
        // The captain is passed over, as the ready packets are addressed to it.
        if (player != netCaptainIndex &&
            __atomic_load_n(&netcmdPlayerState[player], __ATOMIC_RELAXED) == NETCMD_PLAYER_LOADING) {
            return 0;
        }
    }
    netcmdAllReady = 1;
    return 1;
}

// ---- messages ---------------------------------------------------------------

void netcmdShowMessage(const char* text)
{
    std::lock_guard<std::mutex> lock(netcmdMessageMutex);
    // The last slot is the fallback: when all the earlier ones hold text, a new message overwrites
    // whatever is there. A slot counts as free when its text is empty.
    NetcmdMessage* slot = &netcmdMessages[NETCMD_MESSAGE_SLOTS - 1];
    for (int32_t i = 0; i < NETCMD_MESSAGE_SLOTS - 1; i++) {
        if (netcmdMessages[i].text[0] == '\0') {
            slot = &netcmdMessages[i];
            break;
        }
    }
    std::strncpy(slot->text, text, NETCMD_MESSAGE_LENGTH - 1);
    // strncpy writes no terminating zero when the text fills the space, so one is put in by hand
    // and longer messages are cut.
    slot->text[NETCMD_MESSAGE_LENGTH - 1] = '\0';
    slot->expiry = universe.time + float(int16_t(TW_MESSAGE_DELAY_TIME));
}

// ---- the pending move ---------------------------------------------------------

// Per game: the hook and its copy of the data.
static NetcmdPendingMoveFn netcmdPendingCallback;
static int32_t netcmdPendingArgument;
// A private copy owned by this module, so the caller's data need not outlive netcmdPendingMoveSet.
// netcmdPendingClear releases it.
static void* netcmdPendingData;
static uint32_t netcmdPendingSize;

static void netcmdPendingClear()
{
    if (netcmdPendingData != nullptr) {
        memRelease(netcmdPendingData);
    }
    netcmdPendingCallback = nullptr;
    netcmdPendingArgument = 0;
    netcmdPendingData = nullptr;
    netcmdPendingSize = 0;
}

void netcmdPendingMoveInit()
{
    CALL_TRACE();
    netcmdPendingClear();
}

void netcmdPendingMoveClose()
{
    CALL_TRACE();
    netcmdPendingClear();
}

void netcmdPendingMoveSet(NetcmdPendingMoveFn callback, int32_t argument, const void* data, uint32_t size)
{
    // The earlier move is dropped, not run. Its copy is released here, so the new data must not
    // point into it.
    netcmdPendingClear();
    netcmdPendingCallback = callback;
    netcmdPendingArgument = argument;
    if (data != nullptr && size > 0) {
        netcmdPendingData = memAlloc(size, 0);
        std::memcpy(netcmdPendingData, data, size);
        netcmdPendingSize = size;
    }
}

void netcmdPendingMoveRun()
{
    // Stays 0 when there is no callback, so both a move that was not handled and no move at all
    // lead to the halt below.
    int32_t handled = 0;
    if (netcmdPendingCallback != nullptr) {
        handled = netcmdPendingCallback(netcmdPendingArgument, netcmdPendingData, netcmdPendingSize);
    }
    if (handled == 0 && selCurrent->numShips > 0) {
        SelectionList* copy = selListAlloc(selCurrent->numShips);
        // netcmdHaltShips filters docking ships out of the list it is given. Passing the selection
        // itself would deselect them.
        selListCopy(copy, selCurrent);
        netcmdHaltShips(&universe.orders, copy);
        memRelease(copy);
    }
    // Cleared after the callback has used the data, so a pending move runs once.
    netcmdPendingClear();
}

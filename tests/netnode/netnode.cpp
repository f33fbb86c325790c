// The headless network node: one player of a lockstep network game on
// loopback, with the real universe on the sample data and no renderer or
// sound.  Node i takes the address 127.0.0.(i+1), listens on the port, links
// to every other node over TCP through the socket engine (the lower index
// listens, the higher connects and says who it is), begins the sample
// skirmish level through the game start as player i of a network game whose
// first captain is player 0, gives its
// scripted orders through the command layer's wrappers at fixed frames, and
// writes the universe digest of every tick.  The game start's renderer only
// records.
//
//   netnode INDEX PLAYERS PORT FRAMES OUTPUT [SPEED [TIMEOUT [SILENCE [MODE]]]]
//     SPEED    scheduler ticks per real tick (default 4: four times real time)
//     TIMEOUT  seconds without a heartbeat before the captain asks about a
//              player (default 25; heartbeats go every TIMEOUT / 5 s)
//     SILENCE  seconds without a sync packet before the captaincy moves
//              (default 15; proposals and pause acknowledgements wait SILENCE / 3)
//     MODE     "script" (default): the scripted orders; "battle": the level's
//              fleets made up to 500 ships a side with light interceptors, each node re-issuing attacks to its ships in
//              groups of 20 every 2 s of game time, and no digests; "idle": the
//              same fleets without orders
//
// OUTPUT gets one line per tick up to FRAMES, "tick <frame> <digest hash>",
// after it "captain <index> <frame>" when the captain changed, "out <player>
// <frame>" when a player's state changed and "errors <random> <universe>
// <player> <order> <frame>" when the sync error counts did; "asked <player>"
// for each question of the drop screen (answered "drop" at once); and at the
// end one line
// "end captain <index> expected <next sync number> errors <random> <universe>
// <player> <order> out <state of each player> allies <alliance mask of
// each player>", as they stood at FRAMES,
// and "traffic sent <bytes> largest <bytes>": what this node sent (prefixes
// included) and its largest sync packet.
// The universe's current player is player 0 on every node, so that what the
// universe keeps for the local view (blob statistics) is alike everywhere;
// the command layer's own player is INDEX.  The digest leaves out the
// alliance requests, which only the requesting machine keeps.  After FRAMES
// ticks a node plays on until every other node has played its FRAMES too (at
// most 120 s), so that a slower node still gets the captain's packets.
// Exit 0 when FRAMES ticks ran,
// 3 when the game stalled for 60 s, 2 on bad arguments or links.
#include <gtest/gtest.h>
#include <arpa/inet.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/msgqueue.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "lib/socket/EasySocketEngine.h"
#include "net/alliance.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "tests/service/service_link.h"
#include "tests/support/fake_gl.h"
#include "tests/support/universe_digest.h"
#include "script/sp.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

using namespace QORMisc;
using SteadyClock = std::chrono::steady_clock;

namespace {

struct Options {
    int32_t index = 0;
    int32_t players = 2;
    uint16_t port = 0;
    uint32_t frames = 0;
    std::string output;
    int32_t speed = 4;
    float timeout = 25.0f;
    float silence = 15.0f;
    std::string mode = "script";
};

Options options;
FILE* output = nullptr;

// ---- the links ----------------------------------------------------------------

EasySocketEngine* engine = nullptr;
SocketPipe* peers[NETCMD_MAX_PLAYERS] = {};
std::vector<SocketPipe*> unnamed; // accepted, not yet said who they are
uint64_t bytesSent = 0;
uint32_t largestSync = 0;

void receiveNext(SocketPipe* pipe)
{
    pipe->AddInCmd(new RecvPrefCmd(true, uint32_t(testsvc::Prefix::U16), false));
}

void sendBytes(SocketPipe* pipe, const std::vector<uint8_t>& message)
{
    if (pipe == nullptr || pipe->Killed()) {
        return;
    }
    const std::vector<uint8_t> framed = testsvc::Frame(testsvc::Prefix::U16, message);
    bytesSent += framed.size();
    auto* buffer = new uint8_t[framed.size()];
    std::memcpy(buffer, framed.data(), framed.size());
    pipe->AddOutCmd(new SendCmd(buffer, int32_t(framed.size()), true, true));
}

void linkSend(int32_t player, const uint8_t* packet, uint32_t size, bool)
{
    if (player >= 0 && player < NETCMD_MAX_PLAYERS && player != options.index) {
        sendBytes(peers[player], std::vector<uint8_t>(packet, packet + size));
    }
}

void linkBroadcast(const uint8_t* packet, uint32_t size, bool any)
{
    if (size >= NETCMD_HEADER_SIZE && netcmdRead16(packet) == NETCMD_PKT_SYNC && size > largestSync) {
        largestSync = size;
    }
    for (int32_t player = 0; player < options.players; player++) {
        linkSend(player, packet, size, any);
    }
}

const NetglueLink nodeLink = {linkBroadcast, linkSend};

std::vector<uint8_t> messageOf(SocketPipe* pipe)
{
    std::unique_ptr<PipeCmd> done = pipe->PopInDone();
    auto* receive = static_cast<RecvPrefCmd*>(done.get());
    std::vector<uint8_t> bytes(receive->buffer, receive->buffer + receive->bytesReceived);
    receiveNext(pipe);
    return bytes;
}

// Set once the game has begun: packets wait in their pipes until then.
bool started = false;

// The three bytes a node sends every other once its game start is done (no
// hello and no game packet has that size); each link's first message after
// the hello.  The game clock starts when every node has sent it, so that a
// slow game start (a sanitizer build, a loaded machine) is no silence.
const std::vector<uint8_t> LOADED_MARK = {0xFF, 0xFE, 0xFD};
bool loaded[NETCMD_MAX_PLAYERS] = {};

// The three bytes a node sends every other once it has played its FRAMES
// ticks; it plays on until every other node has sent them too, since a
// slower node may still need its packets.
const std::vector<uint8_t> DONE_MARK = {0xFF, 0xFE, 0xFC};
bool done[NETCMD_MAX_PLAYERS] = {};

// One service of the sockets: accepts, names, and hands every packet that
// has come in whole to the glue; true when a message was taken.
bool pumpOnce(SocketPipe* listener)
{
    bool took = false;
    engine->ServiceAllPipes();
    if (std::unique_ptr<PipeCmd> done = listener->PopInDone()) {
        std::unique_ptr<SocketPipe> pipe = static_cast<AcceptCmd*>(done.get())->TakeAcceptedPipe();
        listener->AddInCmd(new AcceptCmd(engine, false, false));
        if (pipe) {
            SocketPipe* accepted = pipe.release();
            engine->AddPipe(accepted);
            receiveNext(accepted);
            unnamed.push_back(accepted);
        }
    }
    for (auto it = unnamed.begin(); it != unnamed.end();) {
        if (!(*it)->InHeadDone()) {
            ++it;
            continue;
        }
        const std::vector<uint8_t> hello = messageOf(*it);
        const int32_t player = hello.size() == 2 ? hello[0] | hello[1] << 8 : -1;
        if (player > options.index && player < options.players && peers[player] == nullptr) {
            peers[player] = *it;
        }
        it = unnamed.erase(it);
    }
    for (int32_t player = 0; player < options.players; player++) {
        SocketPipe* pipe = peers[player];
        if (pipe != nullptr && !loaded[player] && pipe->InHeadDone()) {
            loaded[player] = messageOf(pipe) == LOADED_MARK;
            took = true;
        }
        while (started && pipe != nullptr && pipe->InHeadDone()) {
            const std::vector<uint8_t> packet = messageOf(pipe);
            took = true;
            if (packet == DONE_MARK) {
                done[player] = true;
            } else {
                netgluePacketReceived(packet.data(), uint32_t(packet.size()), player);
            }
        }
    }
    return took;
}

// Services the sockets until no more messages have come in whole (a link
// takes one message per service), at most PUMP_ROUNDS times: a node that is
// slow to service its links must not fall ever further behind the captain's
// packets waiting in the system's buffers.
constexpr int PUMP_ROUNDS = 64;
void pump(SocketPipe* listener)
{
    for (int round = 0; round < PUMP_ROUNDS && pumpOnce(listener); round++) {
    }
}

uint32_t loopback(int32_t player)
{
    return INADDR_LOOPBACK + uint32_t(player) + 1;
}

// Connects to a node of a lower index until it answers; false after 20 s.
bool connectTo(int32_t player, SocketPipe* listener)
{
    const auto end = SteadyClock::now() + std::chrono::seconds(20);
    char host[32];
    const uint32_t address = loopback(player);
    std::snprintf(host, sizeof host, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255,
                  address & 255);
    while (SteadyClock::now() < end) {
        auto* pipe = new SocketPipe();
        engine->AddPipe(pipe);
        SocketAddress to;
        EasySocket::MakeInetAddress(to, host, options.port);
        pipe->AddOutCmd(new OpenCmd(SOCKET_TCP, true));
        pipe->AddOutCmd(new SmartConnectCmd(to, 1000, 1, true));
        while (!pipe->Killed() && pipe->OutPending() > 0) {
            pump(listener);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!pipe->Killed()) {
            peers[player] = pipe;
            sendBytes(pipe, {uint8_t(options.index), uint8_t(options.index >> 8)});
            receiveNext(pipe);
            return true;
        }
        engine->CloseAndDeletePipe(pipe);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// ---- the game -----------------------------------------------------------------

// The ships of each player as the level placed them, in placement order, and
// the first asteroid of the level.
std::vector<Ship*> placed[NETCMD_MAX_PLAYERS];
ResourceObject* firstAsteroid = nullptr;

void placedRecord()
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner != nullptr && ship->owner->index < NETCMD_MAX_PLAYERS) {
            placed[ship->owner->index].push_back(ship);
        }
    }
    for (std::vector<Ship*>& ships : placed) {
        std::stable_sort(ships.begin(), ships.end(), [](const Ship* a, const Ship* b) { return a->shipId < b->shipId; });
    }
    for (ListNode* node = universe.resources.head; node != nullptr && firstAsteroid == nullptr; node = node->next) {
        auto* resource = static_cast<ResourceObject*>(node->object);
        if (resource->objtype == OBJ_AsteroidType) {
            firstAsteroid = resource;
        }
    }
}

// Ship n of a player's fleet: 0 mothership, 1-2 collectors, 3-7
// interceptors in a row, 8-10 interceptors in a delta formation, 11 frigate.
Ship* shipOf(int32_t player, int n)
{
    return placed[player].at(size_t(n));
}

// A list of one player's ships made for one wrapper call (the wrappers
// filter it in place).
struct List {
    List(int32_t player, std::initializer_list<int> indices) : list(selListAlloc(int32_t(indices.size()) + 1))
    {
        list->numShips = 0;
        for (int index : indices) {
            list->ship[list->numShips++] = shipOf(player, index);
        }
    }
    ~List() { memRelease(list); }
    operator SelectionList*() const { return list; }
    SelectionList* list;
};

struct ScriptedOrder {
    int32_t node;
    uint32_t frame;
    std::function<void()> give;
    bool given = false;
};

// Node 0 orders player 0's ships, node 1 player 1's; player 2 (three nodes)
// has no ships on the two-player level.
std::vector<ScriptedOrder> script()
{
    LinkedList* orders = &universe.orders;
    return {
        {0, 10, [=] { netcmdMoveShips(orders, List(0, {3, 4}), shipOf(0, 3)->position, {-10000, 500, 0}); }},
        {1, 12, [=] { netcmdMoveShips(orders, List(1, {3, 4}), shipOf(1, 3)->position, {10500, 0, 300}); }},
        {0, 20, [=] { netcmdAttackShips(orders, List(0, {5, 6}), List(1, {3})); }},
        {1, 22, [=] { netcmdAttackShips(orders, List(1, {5}), List(0, {3})); }},
        {0, 30, [=] { netcmdFormationSet(orders, List(0, {3, 4}), 1); }},
        {0, 40, [=] { netcmdTacticsSet(orders, List(0, {5}), 2); }},
        {0, 50, [=] { netcmdHaltShips(orders, List(0, {3, 4})); }},
        {0, 60, [=] { netcmdProtectShips(orders, List(0, {7}), List(0, {11})); }},
        {0, 70, [=] { netcmdCollectResources(orders, List(0, {1}), firstAsteroid); }},
        {1, 72, [=] { netcmdCollectResources(orders, List(1, {1}), nullptr); }},
        {0, 80, [=] { netcmdDockShips(orders, List(0, {2}), DOCK_FOR_FUEL, nullptr); }},
        {0, 90, [=] { netcmdBuildShip(orders, LightInterceptor, R1, 0, shipOf(0, 0)); }},
        {1, 92, [=] { netcmdBuildShipTimed(orders, LightInterceptor, R2, 1, shipOf(1, 0)); }},
        {0, 100, [=] { netcmdSpecialShips(orders, List(0, {11}), nullptr); }},
        {1, 102, [=] { netcmdKamikazeShips(orders, List(1, {5})); }},
        {0, 110, [=] { netcmdParadeShips(orders, List(0, {3, 4})); }},
        {0, 120, [=] { netcmdAutoLaunchSet(0, 1); }},
        {0, 130, [=] { netcmdLaunchShips(orders, List(0, {5}), shipOf(0, 0)); }},
        {1, 132, [=] { netcmdHyperspaceShips(orders, List(1, {6}), shipOf(1, 6)->position, {12000, 3000, 0}); }},
        {0, 140, [=] { netcmdConstructionJob(1, orders, 1, LightInterceptor, R1, 0, shipOf(0, 0)); }},
        {0, 150, [=] { netcmdResearchCommand(0, 0, 0, 1); }},
        {1, 152, [=] { netcmdScuttleShips(orders, List(1, {7})); }},
        {0, 160, [=] { netcmdResourcesTransfer(0, 0, 1, 100, 0); }},
        {0, 170, [] { allianceRequest(1); }},
        {1, 170, [] { allianceRequest(0); }},
        {2, 180, [] { allianceRequest(0); }},
        {2, 190, [=] { netcmdResourcesTransfer(0, 2, 0, 50, 0); }},
        {1, 260, [] { allianceBreak(0); }},
    };
}

std::vector<ScriptedOrder> orders;

constexpr int32_t BATTLE_SHIPS = 500;
constexpr int32_t BATTLE_GROUP = 20;
constexpr uint32_t BATTLE_PERIOD = 32; // frames: 2 s of game time

// Each side's fleet: the ships the level placed, then interceptors up to 500
// in a block in front of the mothership.
std::vector<Ship*> fleets[2];

void battleBuild()
{
    for (int32_t player = 0; player < 2; player++) {
        fleets[player] = placed[player];
        const float side = player == 0 ? -8000.0f : 8000.0f;
        for (int32_t i = int32_t(fleets[player].size()); i < BATTLE_SHIPS; i++) {
            const Vector3 position = {side + float(i % 10) * 150.0f, float((i / 10) % 10) * 150.0f - 700.0f,
                                      float(i / 100) * 150.0f - 300.0f};
            fleets[player].push_back(univNewShipLinked(LightInterceptor, player == 0 ? R1 : R2, &position, player, 2));
        }
    }
}

// Every period: each group of 20 of this node's fleet attacks a ship of the
// other side, another one each period.
void battleOrders()
{
    static uint32_t nextPeriod = BATTLE_PERIOD;
    if (options.index > 1 || universe.frame < nextPeriod) {
        return;
    }
    const uint32_t round = nextPeriod / BATTLE_PERIOD;
    nextPeriod += BATTLE_PERIOD;
    const std::vector<Ship*>& own = fleets[options.index];
    const std::vector<Ship*>& other = fleets[1 - options.index];
    for (size_t first = 0; first < own.size(); first += BATTLE_GROUP) {
        SelectionList* group = selListAlloc(BATTLE_GROUP);
        group->numShips = 0;
        for (size_t i = first; i < own.size() && i < first + BATTLE_GROUP; i++) {
            if ((own[i]->flags & SOF_Dead) == 0 && univShipFromId(own[i]->shipId, false) == own[i]) {
                group->ship[group->numShips++] = own[i];
            }
        }
        SelectionList* target = selListAlloc(1);
        target->numShips = 1;
        target->ship[0] = other[(first / BATTLE_GROUP * 7 + round * 3) % other.size()];
        if (group->numShips > 0 && univShipFromId(target->ship[0]->shipId, false) == target->ship[0]) {
            netcmdAttackShips(&universe.orders, group, target);
        }
        memRelease(target);
        memRelease(group);
    }
}

void ordersGive()
{
    for (ScriptedOrder& order : orders) {
        if (!order.given && order.node == options.index && universe.frame >= order.frame) {
            order.given = true;
            order.give();
        }
    }
}

// The digest of the state every machine shares: the whole universe digest
// without the two fields that only the local player's machine keeps (its
// open alliance requests and their expiry frame), as an FNV-1a hash.
uint64_t sharedDigestHash()
{
    const std::string text = universeDigest();
    uint64_t hash = 0xcbf29ce484222325u;
    size_t at = 0;
    while (at < text.size()) {
        if (text.compare(at, 17, " allianceRequest=") == 0 || text.compare(at, 22, " allianceRequestFrame=") == 0) {
            at = text.find_first_of(" \n", at + 1);
            continue;
        }
        hash = (hash ^ uint8_t(text[at])) * 0x100000001b3u;
        at++;
    }
    return hash;
}

// What the tests follow besides the digest, written at the tick it changes.
struct Watched {
    int32_t captain = 0;
    int32_t out[NETCMD_MAX_PLAYERS] = {};
    int32_t errors = 0;
};
Watched watched;

void tickWatched()
{
    if (universe.frame > options.frames) {
        return;
    }
    const uint32_t frame = universe.frame;
    std::fprintf(output, "tick %" PRIu32 " %016" PRIx64 "\n", frame, sharedDigestHash());
    if (netCaptainIndex != watched.captain) {
        watched.captain = netCaptainIndex;
        std::fprintf(output, "captain %d %" PRIu32 "\n", netCaptainIndex, frame);
    }
    for (int32_t player = 0; player < options.players; player++) {
        if (universe.players[player].state != watched.out[player]) {
            watched.out[player] = universe.players[player].state;
            std::fprintf(output, "out %d %" PRIu32 "\n", player, frame);
        }
    }
    const NetcmdSyncErrors& e = netcmdSyncErrors;
    const int32_t errors = e.randomErrors + e.universeErrors + e.playerErrors + e.packetErrors;
    if (errors != watched.errors) {
        watched.errors = errors;
        std::fprintf(output, "errors %d %d %d %d %" PRIu32 "\n", e.randomErrors, e.universeErrors, e.playerErrors,
                     e.packetErrors, frame);
    }
}

void dropAnswered(int32_t player)
{
    std::fprintf(output, "asked %d\n", player);
    netcmdPlayerDropped(player);
}

// The program's data: the build's sample data folder and archive, the
// language file, the universe module and the start-up scripts, as the
// program reads them at start-up; elimination reports go to the folder of
// the output file.
void dataOpen()
{
    if (!fileBasePathSet(OV_BINARY_DIR "/data/") || bigFileArchivesOpen("Ostravine.big", nullptr) != 1 ||
        langStringsLoad(0) != 1) {
        std::fprintf(stderr, "netnode %d: no sample data\n", options.index);
        std::_Exit(2);
    }
    univModuleInit();
    tweakAllFilesLoad();
    const size_t slash = options.output.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : options.output.substr(0, slash);
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

// The game description the captain would send: the sample skirmish level
// for every node's player (player 2 of three has no fleet there), races
// alternating, no computer players, medium resources, collectors allowed.
void describeGame()
{
    gameDescription = GameDescription{};
    std::snprintf(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile, "Sample2");
    gameDescription.numPlayers = uint16_t(options.players);
    gameDescription.numComputers = 0;
    gameDescription.startingResources = 1;
    gameDescription.flag = GAME_HARVESTING_ENABLED;
    for (int32_t player = 0; player < options.players; player++) {
        PlayerRow& row = gameDescription.playerRows[player];
        row.race = uint16_t(player % 2 == 0 ? R1 : R2);
        std::snprintf(row.name, sizeof row.name, "Node %d", player);
    }
}

void gameStart()
{
    dataOpen();
    describeGame();
    netcmdQueuesCreate();
    netcmdResendStoreInit();
    netcmdInit(1);
    netMultiplayerGame = 1;
    netLanGame = 1;
    netMyPlayerIndex = options.index;
    netPlayerCount = options.players;
    netCaptainIndex = 0;
    netcmdSyncSource = 0;
    singlePlayerGame = 0;
    mainGameMode = MAIN_MODE_SKIRMISH;
    mainPlayersInGame = uint16_t(options.players);
    mainLocalPlayer = uint16_t(options.index);
    std::memset(mainComputerPlayers, 0, sizeof mainComputerPlayers);
    mainGameBegin(nullptr);
    if (!mainGameRunning || mainLoadAborted) {
        std::fprintf(stderr, "netnode %d: the game did not begin\n", options.index);
        std::_Exit(2);
    }
    univCurPlayerSet(0);
    placedRecord();
    if (options.mode != "script") {
        battleBuild();
    }
    netglueSettingsReset();
    netglueHeartbeatTimeout = options.timeout;
    netglueHeartbeatSendTime = options.timeout / 5.0f;
    netglueDropStatesSendTime = options.timeout;
    netglueCaptainSilentTimeout = options.silence;
    netglueProposalTimeout = options.silence / 3.0f;
    netgluePauseAcksTimeout = options.silence / 3.0f;
    netglueLinkSet(&nodeLink);
    netcmdDropScreenHookSet(dropAnswered);
    if (options.mode == "script") {
        univTickObserverSet(tickWatched);
        orders = script();
    }
}

// Tells every other node that this one's game start is done and waits until
// each has said the same; false after 120 s.
bool othersLoaded(SocketPipe* listener)
{
    for (int32_t player = 0; player < options.players; player++) {
        if (player != options.index) {
            sendBytes(peers[player], LOADED_MARK);
        }
    }
    const auto end = SteadyClock::now() + std::chrono::seconds(120);
    for (;;) {
        bool all = true;
        for (int32_t player = 0; player < options.players; player++) {
            all = all && (player == options.index || loaded[player]);
        }
        if (all) {
            return true;
        }
        if (SteadyClock::now() > end) {
            return false;
        }
        pump(listener);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The game clock: heartbeats, drops and captaincy from now on.
void gameClockStart()
{
    netcmdDropInit();
    netGameLaunched = 1;
    netGameStarted = 1;
    captainGameStart();
    started = true;
}

// The scheduler driven from the real clock, SPEED times as fast, but never
// more than two universe passes between two services of the sockets: a node
// that fell behind (a loaded machine, a sanitizer build) plays slower instead
// of catching up for seconds without sending its heartbeats.
constexpr double PACE_MOST_TICKS = 30.0;
struct Pace {
    SteadyClock::time_point last = SteadyClock::now();
    double carried = 0.0;

    void step(SocketPipe* listener)
    {
        pump(listener);
        const auto now = SteadyClock::now();
        carried += std::chrono::duration<double>(now - last).count() * 240.0 * options.speed;
        carried = std::min(carried, PACE_MOST_TICKS);
        last = now;
        const int32_t ticks = int32_t(carried);
        carried -= ticks;
        if (ticks > 0) {
            taskRunPending(ticks);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
};

constexpr std::chrono::seconds END_WAIT{120};

// Every other node has played its ticks, or its link is gone.
bool othersDone()
{
    for (int32_t player = 0; player < options.players; player++) {
        if (player != options.index && !done[player] && peers[player] != nullptr && !peers[player]->Killed()) {
            return false;
        }
    }
    return true;
}

int play(SocketPipe* listener)
{
    taskSystemOpen(240.0f);
    taskLaunch(univTask, 1.0f / 16.0f, 0);
    taskLaunch(netcmdCaptainTask, 1.0f / 8.0f, 0);
    Pace pace;
    auto progress = SteadyClock::now();
    uint32_t lastFrame = 0;
    while (universe.frame < options.frames) {
        pace.step(listener);
        ordersGive();
        if (options.mode == "battle") {
            battleOrders();
        }
        if (universe.frame != lastFrame) {
            lastFrame = universe.frame;
            progress = SteadyClock::now();
        } else if (SteadyClock::now() - progress > std::chrono::seconds(60)) {
            return 3;
        }
    }
    // What is known now is what the tests compare; the others may still
    // need this node's packets, so the game goes on until each has played
    // its ticks too (or its link is gone), at most END_WAIT.
    const NetcmdSyncErrors e = netcmdSyncErrors;
    const int32_t captain = netCaptainIndex;
    const uint32_t expected = netcmdNextSyncExpected;
    const uint64_t sent = bytesSent;
    std::string out;
    for (int32_t player = 0; player < options.players; player++) {
        out += " " + std::to_string(universe.players[player].state);
    }
    out += " allies";
    for (int32_t player = 0; player < options.players; player++) {
        out += " " + std::to_string(universe.players[player].allies);
    }
    for (int32_t player = 0; player < options.players; player++) {
        if (player != options.index) {
            sendBytes(peers[player], DONE_MARK);
        }
    }
    const auto end = SteadyClock::now() + END_WAIT;
    while (SteadyClock::now() < end && !othersDone()) {
        pace.step(listener);
    }
    // A moment more, so that the last packets leave before the links close.
    const auto linger = SteadyClock::now() + std::chrono::milliseconds(500);
    while (SteadyClock::now() < linger) {
        pace.step(listener);
    }
    std::fprintf(output, "end captain %d expected %" PRIu32 " errors %d %d %d %d out%s\n", captain, expected,
                 e.randomErrors, e.universeErrors, e.playerErrors, e.packetErrors, out.c_str());
    std::fprintf(output, "traffic sent %" PRIu64 " largest %" PRIu32 "\n", sent, largestSync);
    return 0;
}

int runNode()
{
    output = std::fopen(options.output.c_str(), "w");
    if (output == nullptr) {
        return 2;
    }
    std::setvbuf(output, nullptr, _IOLBF, 0);
    EasySocketEngine nodeEngine(1, 0, false);
    engine = &nodeEngine;
    EasySocket::SetBindAddress(htonl(loopback(options.index)));
    auto* listener = new SocketPipe();
    listener->Socket().SetType(SOCKET_TCP);
    if (listener->Socket().Bind(options.port, true) != ES_NO_ERROR || listener->Socket().Listen(8) != ES_NO_ERROR) {
        std::fprintf(stderr, "netnode %d: cannot listen on port %u\n", options.index, options.port);
        return 2;
    }
    engine->AddPipe(listener);
    listener->AddInCmd(new AcceptCmd(engine, false, false));
    for (int32_t player = 0; player < options.index; player++) {
        if (!connectTo(player, listener)) {
            std::fprintf(stderr, "netnode %d: no link to node %d\n", options.index, player);
            return 2;
        }
    }
    const auto end = SteadyClock::now() + std::chrono::seconds(20);
    for (int32_t player = options.index + 1; player < options.players; player++) {
        while (peers[player] == nullptr && SteadyClock::now() < end) {
            pump(listener);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (peers[player] == nullptr) {
            std::fprintf(stderr, "netnode %d: node %d did not link\n", options.index, player);
            return 2;
        }
    }
    // The game start loads the level's textures: a renderer that only records.
    FakeGL renderer;
    gameStart();
    if (!othersLoaded(listener)) {
        std::fprintf(stderr, "netnode %d: the other nodes did not begin the game\n", options.index);
        return 2;
    }
    gameClockStart();
    const int result = play(listener);
    std::fclose(output);
    // The process ends here: the universe, the links and the tasks go with it.
    std::_Exit(result);
}

int status = 2;

TEST(NetNode, Plays)
{
    status = runNode();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: netnode INDEX PLAYERS PORT FRAMES OUTPUT [SPEED [TIMEOUT [SILENCE]]]\n");
        return 2;
    }
    options.index = std::atoi(argv[1]);
    options.players = std::atoi(argv[2]);
    options.port = uint16_t(std::atoi(argv[3]));
    options.frames = uint32_t(std::atoi(argv[4]));
    options.output = argv[5];
    if (argc > 6) {
        options.speed = std::atoi(argv[6]);
    }
    if (argc > 7) {
        options.timeout = float(std::atof(argv[7]));
    }
    if (argc > 8) {
        options.silence = float(std::atof(argv[8]));
    }
    if (argc > 9) {
        options.mode = argv[9];
    }
    if (options.players < 1 || options.players > 3 || options.index < 0 || options.index >= options.players ||
        options.port == 0 || options.speed < 1 ||
        (options.mode != "script" && options.mode != "battle" && options.mode != "idle") ||
        (options.mode != "script" && options.players != 2)) {
        return 2;
    }
    int gtestArgc = 1;
    ::testing::InitGoogleTest(&gtestArgc, argv);
    return RUN_ALL_TESTS() == 0 ? status : 2;
}

// The computer players' section of a saved game: a player with teams,
// queues, rings, requests, lists, variables and targets reads back to the
// same digest with every link restored; paths keep their points; damaged
// sections are refused clearly and leave no computer player behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "../support/test_universe.h"
#include "../support/universe_digest.h"
#include "ai/aifleetman.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimoveharvest.h"
#include "ai/aimovenav.h"
#include "ai/aimovesave.h"
#include "ai/aimoveswarm.h"
#include "ai/aiplayer.h"
#include "ai/aiplayersave.h"
#include "ai/aiteam.h"
#include "ai/aiteamsave.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

std::string written;

// Runs a writer function through sgWriteFile and returns the resulting file as bytes. The writer
// is a plain function pointer without arguments, so whatever it saves has to be reachable through
// globals such as aiCurrentPlayer and universe.
std::string streamOf(void (*body)())
{
    TempFolder folder;
    const std::string path = folder.path() + "/stream";
    EXPECT_TRUE(sgWriteFile(path.c_str(), body));
    return readWholeFile(path);
}

// Offset of the data of the nth chunk (from 0) of the type in a stream.
size_t chunkData(const std::string& bytes, int32_t type, int nth)
{
    // Four bytes precede the first chunk. Each chunk is a four-byte type, a four-byte size and
    // then that many bytes of data, without padding. A first chunk of size 4 has its data at 12,
    // and the next header follows at 16.
    for (size_t at = 4; at + 8 <= bytes.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        const auto chunkType = int32_t(lebytesU32(p));
        const uint32_t size = lebytesU32(p + 4);
        // nth is lowered only when the type matches, because && stops at the first false operand;
        // chunks of other types are not counted.
        if (chunkType == type && nth-- == 0) {
            return at + 8;
        }
        at += 8 + size;
    }
    // Records a failure, so the 0 returned next is not taken for a real offset unnoticed.
    ADD_FAILURE() << "no such chunk";
    return 0;
}

// Overwrites four bytes in place in the stream's little-endian order. The length and the chunk
// headers stay as they were, so a damaged stream still parses up to the changed word. The caller
// must leave four bytes of room at the offset.
void putWord(std::string* bytes, size_t at, int32_t value)
{
    lebytesPutU32(reinterpret_cast<uint8_t*>(bytes->data()) + at, uint32_t(value));
}

// One advanced computer player on player 1 is filled with state, saved to bytes and read back.
// Writing and reading share the object table built in SetUp, through which saved links to ships
// and resources are resolved. load() drops the existing computer players first, so a test has to
// fetch its pointers again from universe.players afterwards.
class AiSave : public TestUniverseFixture {
protected:
    AIPlayer* computer = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        aivarInitAll();
        universe.numPlayers = 2;
        aiCurrentPlayer = nullptr;
        computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
        universe.players[1].aiPlayer = computer;
        // aitNewTeam is not told an owner; new teams go to the current player, so this has to be
        // set before fill().
        aiCurrentPlayer = computer;
        // Ships go in first, in the order of contents.ships, and resources after them. The order
        // must not change between saving and loading, since it decides which object a saved number
        // means.
        sgObjTableBegin();
        for (Ship* ship : contents.ships) {
            sgObjTableAdd(reinterpret_cast<UnivObject*>(ship));
        }
        for (const ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
            sgObjTableAdd(static_cast<UnivObject*>(node->object));
        }
    }
    void TearDown() override
    {
        // Closes a reader that a test may have left open when an assertion ended it early.
        sgReadEnd();
        sgTablesFree();
        // This releases the computer player too, which is why nothing here deletes it directly.
        aiplayerLoadAbandon();
        aivarFreeAll();
        for (int8_t& target : aiTargets) {
            target = -1;
        }
        TestUniverseFixture::TearDown();
    }
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
    // Reads the section from bytes: true loaded.
    static bool load(const std::string& bytes)
    {
        // Frees the computer players that exist, including the one the computer member points to.
        aiplayerLoadAbandon();
        if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
            return false;
        }
        // Reading everything is part of success: a section that loads but leaves bytes behind
        // counts as refused.
        const bool loaded = aiplayerLoadAll() && sgReadAtEnd();
        sgReadEnd();
        return loaded;
    }
    // A player in mid-game: two teams supporting each other, queues with a
    // current move and target lists, a ring with a sender, a build request,
    // a manager list and variables.
    void fill()
    {
        // The order of creation matters: guard becomes team 0 and strike team 1, and the damage
        // cases address their chunks by these positions.
        AITeam* guard = aitNewTeam(DEFENSE_TEAM);
        AITeam* strike = aitNewTeam(SCRIPT_TEAM);
        std::strcpy(strike->teamName, "Strike");
        for (int i = 11; i < 14; i++) {
            aitInsertShip(guard, ship(i));
        }
        aitInsertShip(strike, ship(14));
        aitLinkSupport(guard, strike);
        SelectionList* targets = selListAlloc(2);
        targets->ship[targets->numShips++] = ship(2);
        targets->ship[targets->numShips++] = ship(3);
        // The target list is handed over to the move, so it is not released here.
        AITeamMove* attack = aimCreate(MOVE_ATTACK, targets, 1, 1, 3, 2);
        attack->started = 1;
        aimAppend(strike, attack);
        aimAppend(strike, aimCreate(MOVE_NOP, nullptr, 0, 0, AIM_SAME_FORMATION, 1));
        aimAppend(strike, aimCreate(MOVE_IDLE, nullptr, 0, 0, AIM_NO_FORMATION, 1));
        // The second of the three moves is made current, so that a loader which simply took the
        // head of the queue would be noticed.
        strike->curMove = static_cast<AITeamMove*>(strike->moves.head->next->object);
        aitPostMessage(guard, strike, "DockNow");
        // One message has a sender and this one has none; both kinds have to survive the save.
        aitPostMessage(nullptr, strike, "Go");
        strike->msgSender = guard;
        selBufferAppend(&computer->pool, ship(15));
        selBufferAppend(&computer->enemyShips[ship(4)->shipType], ship(4));
        selBufferAppend(&computer->primaryEnemyShips[ship(0)->shipType], ship(0));
        auto* request = static_cast<BuildRequest*>(memAlloc(sizeof(BuildRequest), 0));
        // Zeroed so that the fields not set below have a defined value when the request is saved.
        std::memset(request, 0, sizeof *request);
        request->shipType = ship(12)->shipType;
        request->count = 3;
        request->builder = ship(9);
        listAppend(&computer->attackQueue, &request->node, request);
        // Adds both a request and an entry in defenseAwaited, whose team, count and variable name
        // the read-back test checks.
        aifRequestShipsForTeam(HeavyCorvette, 2, guard, "Guard.ready", 0);
        computer->invaders = selListAlloc(1);
        computer->invaders->ship[computer->invaders->numShips++] = ship(5);
        computer->harassTeam = strike;
        computer->defenseTeams[0] = guard;
        computer->numDefenseTeams = 1;
        // A negative value shows that the sign is kept.
        aivarWrite(aivarNew("Strike.wave"), -3);
        aiTargets[1] = 0;
    }
};

// A plain function, since streamOf takes a function pointer and could not be given a member of the
// fixture.
void sectionBody()
{
    aiplayerSaveAll();
}

TEST_F(AiSave, APlayerInMidGameReadsBackWithEveryLink)
{
    fill();
    const std::string before = universeDigest();
    const std::string bytes = streamOf(sectionBody);
    // Changed after the save: the digest shows the saved value again only
    // when the record is the one read back (its address may be the old one's).
    computer->ruReserve += 777;
    // The variables and the target are wiped before loading, so the values found afterwards must
    // come from the stream.
    aivarFreeAll();
    aiTargets[1] = -1;
    ASSERT_TRUE(load(bytes));
    // An empty text means that the two digests do not differ.
    EXPECT_EQ("", universeDigestDifference(before, universeDigest()));
    auto* back = static_cast<AIPlayer*>(universe.players[1].aiPlayer);
    ASSERT_NE(nullptr, back);
    // The old pointer was released by load(); the member must follow the new record before ship
    // links and teams are inspected further.
    computer = back;
    EXPECT_EQ(back, aiCurrentPlayer);
    ASSERT_EQ(2, back->numTeams);
    AITeam* guard = back->teams[0];
    AITeam* strike = back->teams[1];
    EXPECT_EQ(back, strike->aiplayer);
    EXPECT_EQ(strike, guard->supportTeam);
    EXPECT_EQ(guard, strike->msgSender);
    EXPECT_EQ(strike, back->harassTeam);
    EXPECT_EQ(guard, back->defenseTeams[0]);
    // Compares addresses: the current move must be the very object in the queue and not a second
    // copy of it.
    EXPECT_EQ(strike->moves.head->next->object, strike->curMove);
    EXPECT_STREQ("Strike", strike->teamName);
    EXPECT_EQ(1, aitTakeMessage(strike, "DockNow"));
    EXPECT_EQ(guard, strike->msgSender) << "the sender of a saved message is kept";
    const auto* request = static_cast<const BuildRequest*>(back->attackQueue.head->object);
    EXPECT_EQ(ship(9), request->builder);
    ASSERT_EQ(1u, back->defenseAwaited.count);
    const auto* awaited = static_cast<const ShipsAwaited*>(back->defenseAwaited.head->object);
    EXPECT_EQ(guard, awaited->team);
    EXPECT_EQ(2, awaited->count);
    EXPECT_STREQ("Guard.ready", awaited->doneVar);
    ASSERT_NE(nullptr, back->invaders);
    EXPECT_EQ(ship(5), back->invaders->ship[0]);
    // A list that was null when saved stays null and does not come back as an empty list.
    EXPECT_EQ(nullptr, back->attackedShips) << "only the lists that existed";
    EXPECT_EQ(-3, aivarRead(aivarLookup("Strike.wave")));
    EXPECT_NE(nullptr, aivarRenderMainScreen());
    EXPECT_EQ(0, aiTargets[1]);
}

TEST_F(AiSave, DamagedSectionsAreRefusedAndLeaveNoComputerPlayer)
{
    fill();
    const std::string bytes = streamOf(sectionBody);
    struct Case {
        const char* what;
        int32_t type;
        int nth;
        size_t offset;
        int32_t value;
    };
    // nth counts chunks of the given type from 0 and the offset is relative to the chunk's data.
    // Many values are the first invalid one: strike has three moves, so a current move of 3 is one
    // too far, and with two teams a support or harass team of 2 is as well.
    const Case cases[] = {
        {"the current player is nobody's", SG_INTEGER, 0, 0, 0},
        {"more computer players than players", SG_INTEGER, 4, 0, 3},
        {"a player outside the game", int32_t(0x88000000u), 0, 0, 5},
        {"a builder beyond the object table", int32_t(0x88000000u), 0, 1012, 400},
        {"a team of another owner", AIT_TEAM_CHUNK, 1, 20, 0},
        {"an unknown team type", AIT_TEAM_CHUNK, 0, 0, 9},
        {"a current move beyond the queue", AIT_TEAM_CHUNK, 1, 56, 3},
        {"a support team beyond the list", AIT_TEAM_CHUNK, 0, 68, 2},
        {"a move type beyond the table", AIM_MOVE_CHUNK, 0, 16, AIM_MOVE_TYPES},
        {"a ship beyond the object table", SG_SELECTION, 0, 4, 1000},
        {"a variable count beyond its room", SG_INTEGER, 2, 0, 1 << 20},
        {"a harass team beyond the list", int32_t(0x88000000u), 0, 1432, 2},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so a refusal can be traced to a single word.
        std::string damaged = bytes;
        putWord(&damaged, chunkData(damaged, c.type, c.nth) + c.offset, c.value);
        EXPECT_FALSE(load(damaged)) << c.what;
        // Drops whatever the refused load had already built, before the player records are checked
        // for leftovers.
        aiplayerLoadAbandon();
        for (const PlayerRecord& player : universe.players) {
            EXPECT_EQ(nullptr, player.aiPlayer) << c.what;
        }
    }
    // The first call of load() released this record, so the member would be a stale pointer from
    // here on.
    computer = nullptr;
    // The stream ends where the second move's data should begin, so its header announces bytes
    // that do not follow.
    std::string cut = bytes.substr(0, chunkData(bytes, AIM_MOVE_CHUNK, 1));
    EXPECT_FALSE(load(cut)) << "cut inside a move";
    std::string targets = bytes;
    // Targets are single bytes, so this changes the target of player 3 alone; 8 is the first value
    // past the eight player slots.
    targets[chunkData(targets, SG_BLOCK, 0) + 3] = 8;
    EXPECT_FALSE(load(targets)) << "a target beyond the players";
    std::string ring = bytes;
    // The ring's next slot is the first integer after the third move's chunk.
    putWord(&ring, chunkData(ring, AIM_MOVE_CHUNK, 2) + AIM_CHUNK_BYTES + 8, AIT_RING_SLOTS);
    EXPECT_FALSE(load(ring)) << "a ring slot beyond the ring";
}

// A team in the middle of a move of every built type with its own data.
void everyMoveFill(const std::vector<Ship*>& ships)
{
    // The order in this function is the order of the move chunks, and the damage cases below rely
    // on it: path point 0, path 1, get-ships 2, intercept 3, halt 4, move-each 5, reinforce 6,
    // variable wait 7, formation 8 and so on to harvest 17. A move inserted in between shifts the
    // numbers after it.
    AITeam* movers = aitNewTeam(SCRIPT_TEAM);
    AITeam* joined = aitNewTeam(SCRIPT_TEAM);
    aitInsertShip(movers, ships[12]);
    aitInsertShip(movers, ships[13]);
    aitInsertShip(joined, ships[14]);
    const Vector3 point = {100.0f, -200.0f, 300.5f};
    AIPath* loop = aiuPathNew(2, 1);
    aiuPathSetPoint(1.0f, 2.0f, 3.0f, 0, loop);
    aiuPathSetPoint(4.0f, 5.0f, 6.0f, 1, loop);
    AITeamMove* path = aimCreatePathMove(loop, 1, AIM_SAME_FORMATION, 1, 1, 1);
    aimAppend(movers, path);
    // Goes in front of the path move and becomes current, so the point move is chunk 0 and the
    // path itself chunk 1.
    aitInsertCurrentMove(movers, aimCreatePathPointMove(&loop->points[0], 0, AIM_SAME_FORMATION, 1, 1, 0), path);
    // A link from one move to another in the same queue, which has to be restored as a pointer to
    // the reloaded move.
    path->data.patrol.loopStart = movers->curMove;
    path->started = 1;
    // Cleared as a whole; the two entries set below match count.
    AimAlternatives alternatives{};
    alternatives.count = 2;
    alternatives.flags = AIM_ALT_RANDOM;
    alternatives.types[0] = HeavyCorvette;
    alternatives.types[1] = LightInterceptor;
    alternatives.ratios[0] = 20;
    alternatives.ratios[1] = 5;
    AITeamMove* get = aimAddGetShipsAltMove(movers, StandardFrigate, 4, &alternatives, 1, 1, 1);
    get->data.getShips.variable = aivarNew("_V9");
    get->started = 1;
    AITeamMove* intercept = aimAddInterceptMove(movers, ships[3], 5.0f, 2, 0, 1, 1);
    // Values that would normally arise while the move runs are set by hand, so that the save
    // catches it halfway.
    intercept->data.intercept.nextTime = 12.5f;
    intercept->data.intercept.aim = point;
    intercept->data.intercept.course = 1;
    AITeamMove* halt = aimAddMoveToHaltMove(movers, &point, 800.0f, AIM_LIMIT_DISTANCE, 3, 2, 1, 1);
    halt->data.halt.startCentre = {7.0f, 8.0f, 9.0f};
    halt->data.halt.startTime = 4.25f;
    AIPath* points = aiuPathNew(2, 0);
    aiuPathSetPoint(10.0f, 20.0f, 30.0f, 0, points);
    aiuPathSetPoint(40.0f, 50.0f, 60.0f, 1, points);
    SelectionList* each = selListAlloc(2);
    each->ship[each->numShips++] = ships[12];
    each->ship[each->numShips++] = ships[13];
    aimAddMoveEachMove(movers, each, points, 2, 1, 1);
    aimAddReinforceMove(movers, joined, 4, 1, 1, 1);
    aimAddVarWaitMove(movers, "Strike.wave", -3, 1, 0);
    aimAddFormationMove(movers, 5, 1, 1);
    aimAddMoveToMove(movers, &point, 6, 0, 1);
    aimAddActivePatrolMove(movers, 1, 1, 1);
    aimAddShipReconMove(movers, selListOfOne(ships[4]), AIM_NO_FORMATION, 0, 1, 1);
    aimAddStayNearMove(movers, nullptr, 1, 1);
    AITeamMove* swarm = aimAddSwarmAttackMove(movers, 1, 0);
    // Lists owned by the move are filled directly, because an empty or null list would not show
    // whether its ships are saved.
    swarm->targets = selListOfOne(ships[5]);
    swarm->data.swarmAttack.others = selListOfOne(ships[6]);
    selBufferAppend(&swarm->data.swarmAttack.returning, ships[13]);
    AITeamMove* refuel = aimAddSwarmDefendMove(movers, selListOfOne(ships[14]), 1, 0);
    selBufferAppend(&refuel->data.swarmDefend.refuel, ships[12]);
    refuel->data.swarmDefend.ready = selListOfOne(ships[13]);
    refuel->data.swarmDefend.handOver = 1;
    aimAddSwarmPodMove(movers, 1, 0);
    aimAddFancyAttackMove(movers, 4, 2, 1, 0)->started = 1;
    AimVolume volume{};
    volume.centre = point;
    volume.radius = 5000.0f;
    AITeamMove* harvest = aimAddHarvestMove(movers, &volume, 1, 1, 1);
    const auto* resource = static_cast<const ListNode*>(universe.resources.head);
    // Selection lists hold Ship pointers, so resources are cast to fit. They can be saved because
    // SetUp put the resources into the object table along with the ships. The universe needs at
    // least two of them here.
    harvest->data.harvest.remaining = selListOfOne(static_cast<Ship*>(resource->object));
    harvest->data.harvest.assigned = selListAlloc(2);
    // The list has room for two but holds one entry, so its size and its count differ.
    harvest->data.harvest.assigned->numShips = 1;
    harvest->data.harvest.assigned->ship[0] = static_cast<Ship*>(resource->next->object);
    harvest->started = 1;
    aimAddHarvestNearestMove(movers, 1, 0);
    aimAddHyperspaceMove(movers, &point, 3, 1, 1)->started = 1;
    aimAddDeleteTeamMove(movers);
    aivarWrite(aivarNew("Strike.wave"), -3);
}

void everyMoveSection()
{
    aiplayerSaveAll();
}

TEST_F(AiSave, EveryBuiltMoveTypeReadsBackInMidMove)
{
    everyMoveFill(contents.ships);
    const std::string before = universeDigest();
    const std::string bytes = streamOf(everyMoveSection);
    // With the store empty, the variable lookups below can succeed only if loading brought the
    // variables back.
    aivarFreeAll();
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ("", universeDigestDifference(before, universeDigest()));
    computer = static_cast<AIPlayer*>(universe.players[1].aiPlayer);
    ASSERT_EQ(2, computer->numTeams);
    AITeam* movers = computer->teams[0];
    const auto* point = static_cast<const AITeamMove*>(movers->moves.head->object);
    const auto* path = static_cast<const AITeamMove*>(movers->moves.head->next->object);
    EXPECT_EQ(point, movers->curMove);
    ASSERT_EQ(MOVE_PATROLPATH, path->moveType);
    // Follows the saved link: the loop start must be the reloaded point move itself.
    EXPECT_EQ(point, path->data.patrol.loopStart);
    EXPECT_EQ(5.0f, path->data.patrol.path->points[1].y);
    bool reinforces = false, intercepts = false, gets = false;
    for (const ListNode* node = movers->moves.head; node != nullptr; node = node->next) {
        const auto* move = static_cast<const AITeamMove*>(node->object);
        // An address in the program has no meaning in a file, so the loader has to set each move's
        // function again from the table entry of its type.
        EXPECT_EQ(aimMoveTypes[move->moveType].process, move->processFn) << aimMoveTypes[move->moveType].name;
        // These three flags collect whether a move with the right link turned up anywhere in the
        // queue: a team, a ship and a variable, each compared by address.
        reinforces = reinforces || (move->moveType == MOVE_REINFORCE && move->data.reinforce == computer->teams[1]);
        intercepts = intercepts || (move->moveType == MOVE_INTERCEPT && move->data.intercept.target == ship(3));
        gets = gets || (move->moveType == MOVE_GETSHIPS && move->data.getShips.variable == aivarLookup("_V9"));
    }
    EXPECT_TRUE(reinforces && intercepts && gets);

    struct Case {
        const char* what;
        int nth; // move chunk
        size_t offset;
        int32_t value;
    };
    // Positions follow the order of everyMoveFill. The reinforced team 2 is one past the two teams
    // that exist, and 0x7f800000 is the bit pattern of positive infinity in a 32-bit float.
    const Case cases[] = {
        {"a loop start beyond the queue", 1, 24, 40},
        {"a get-ships variable beyond the store", 2, 28, 50},
        {"a get-ships ship type beyond the types", 2, 20, UNIV_SHIP_TYPE_COUNT},
        {"thirteen alternatives", 2, 36, AIM_ALTERNATIVES + 1},
        {"an intercept target beyond the object table", 3, 20, 400},
        {"a reinforced team beyond the list", 6, 20, 2},
        {"a formation the orders do not know", 8, 20, 7},
        {"a harvest halt flag other than 0 and 1", 17, 56, 2},
        {"a harvest volume not finite", 17, 36, int32_t(0x7f800000)},
    };
    for (const Case& c : cases) {
        std::string damaged = bytes;
        putWord(&damaged, chunkData(damaged, AIM_MOVE_CHUNK, c.nth) + c.offset, c.value);
        EXPECT_FALSE(load(damaged)) << c.what;
    }
    std::string nameless = bytes;
    // Fills the whole name field of the variable-wait move, so no terminating zero is left and
    // reading it as a string would run on into other data.
    std::memset(nameless.data() + chunkData(nameless, AIM_MOVE_CHUNK, 7) + 20, 'x', AIM_VAR_NAME_BYTES);
    EXPECT_FALSE(load(nameless)) << "a variable name without its end";
    std::string infinite = bytes;
    // Chunk 4 is the move-to-halt move.
    putWord(&infinite, chunkData(infinite, AIM_MOVE_CHUNK, 4) + 24, int32_t(0x7f800000));
    EXPECT_FALSE(load(infinite)) << "a destination that is not finite";
    // The loads above released the record this pointed to.
    computer = nullptr;
}

void pathBody()
{
    // Three points are made but just 0 and 2 are set, so point 1 keeps the unset marker and the
    // test can see that it is saved as such.
    AIPath* path = aiuPathNew(3, 1);
    aiuPathSetPoint(1, 2, 3, 0, path);
    aiuPathSetPoint(-4, 5.5f, 6, 2, path);
    aiplayerSavePath(path);
    // Saving does not take the path over; the writer releases it itself.
    memRelease(path);
}

TEST_F(AiSave, PathsKeepTheirPointsAndRefuseAWrongCount)
{
    const std::string bytes = streamOf(pathBody);
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    AIPath* path = aiplayerLoadPath();
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(3, path->count);
    EXPECT_EQ(1, path->closed);
    EXPECT_EQ(5.5f, path->points[2].y);
    EXPECT_EQ(AIPATH_UNSET, path->points[1].x);
    // A loaded path belongs to the caller.
    memRelease(path);
    sgReadEnd();
    // 2 is a legal count but disagrees with the three points stored in the chunk; -1 and one above
    // the maximum are out of range by themselves.
    for (const int32_t count : {2, -1, AIPATH_POINTS_MAX + 1}) {
        std::string damaged = bytes;
        putWord(&damaged, chunkData(damaged, AIPATH_CHUNK, 0), count);
        // The reader still opens, since the damage lies inside the chunk's data; the refusal has
        // to come from aiplayerLoadPath.
        ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
        EXPECT_EQ(nullptr, aiplayerLoadPath()) << count;
        // A null path alone is not enough: the failure must also be recorded in the reader, so
        // that whoever loads the section around it can notice.
        EXPECT_TRUE(sgReadFailed());
        sgReadEnd();
    }
}

} // namespace

// AI orders as one golden table: the queue each order appends, written as
// its moves with their main data and armed event slots; then the restart
// handlers that give an order again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/computer_player.h"
#include "../support/stream_draws.h"
#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimovesave.h"
#include "ai/aiorders.h"
#include "ai/aiordersatk.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/rng.h"
#include "orders/sellist.h"
#include "universe/coll.h"
#include "universe/univ.h"

namespace {

// Gives " name:number" with a leading blank, or nothing for an unarmed slot: handler 2 in "fuel"
// becomes " fuel:2". The int8_t is promoted to int in to_string, so it prints as a number and not
// as a character.
std::string slot(const char* name, int8_t handler)
{
    return handler == AIH_NONE ? std::string() : std::string(" ") + name + ":" + std::to_string(handler);
}

// "TYPE(data)[slots]" per move, separated by blanks.
std::string queueOf(const AITeam* team)
{
    // An empty queue yields an empty string, which is what the rows for orders that append nothing
    // expect.
    std::string text;
    for (const ListNode* node = team->moves.head; node != nullptr; node = node->next) {
        const auto* m = static_cast<const AITeamMove*>(node->object);
        text += text.empty() ? "" : " ";
        // Skips the five characters of "MOVE_", so MOVE_GETSHIPS is written as GETSHIPS.
        text += aimMoveTypes[m->moveType].name + 5;
        if (m->moveType == MOVE_GETSHIPS) {
            const AimGetShips& g = m->data.getShips;
            // Twelve ships of a type with five alternatives read "x12 alt5". An "r" follows when
            // the alternatives carry flags, and " urgent" when the request does; the value of the
            // flags is not shown, only that they are not zero.
            text += "(" + std::to_string(g.shipType) + "x" + std::to_string(g.count) + " alt" +
                    std::to_string(g.alternatives.count) + (g.alternatives.flags != 0 ? "r" : "") +
                    (g.requestFlags != 0 ? " urgent" : "") + ")";
        } else if (m->moveType == MOVE_FORMATION) {
            text += "(" + std::to_string(m->data.formation) + ")";
        }
        const AIHandlerBlock& b = m->handlers;
        // The slots are joined in this fixed order whatever order they were armed in, so an
        // expected text must name them as fuel, empty, losses, attacked, watch, near.
        std::string slots = slot("fuel", b.fuelLow.slot.handler) + slot("empty", b.teamEmpty) +
                            slot("losses", b.numbersLow.slot.handler) + slot("attacked", b.attacked.handler) +
                            slot("watch", b.watch.handler) + slot("near", b.enemyNear.handler);
        if (!slots.empty()) {
            // substr(1) drops the leading blank of the first slot: " fuel:2 empty:17" becomes
            // "[fuel:2 empty:17]".
            text += "[" + slots.substr(1) + "]";
        }
    }
    return text;
}

// Fixture for orders that are given but not stepped: a test gives an order to a fresh team and
// compares the queue it left behind, in the text form of queueOf. Only the event handlers are run,
// by calling aihCheckEvents on a team whose current move was set by hand.
class AiOrders : public ComputerPlayerFixture {
protected:
    // Runs the order with the own mothership's type changed for the while.
    static void flagship(int32_t shipType, const std::function<void()>& order)
    {
        // The fleet orders choose their ships by the type of this mothership. The type is put back
        // as soon as the order returns, so the rest of the test sees the universe unchanged.
        Ship* own = universe.players[1].mothership;
        const int32_t saved = own->shipType;
        own->shipType = shipType;
        order();
        own->shipType = saved;
    }
};

TEST_F(AiOrders, EachOrderAppendsItsSequence)
{
    // Ship types appear in the queue text as numbers. Building the expected text from the
    // enumerators keeps the table right if their values shift.
    const std::string hd = std::to_string(HeavyDefender), li = std::to_string(LightInterceptor),
                      probe = std::to_string(Probe), mgc = std::to_string(MultiGunCorvette),
                      asf = std::to_string(AdvanceSupportFrigate), rc = std::to_string(ResourceController),
                      hc = std::to_string(HeavyCorvette), ab = std::to_string(AttackBomber),
                      sf = std::to_string(StandardFrigate), icf = std::to_string(IonCannonFrigate);
    struct Case {
        const char* what;
        std::function<void(AITeam*)> order;
        std::string queue;
    };
    // Each row is one order with its full queue. An unknown recon mode or an unsuitable flagship
    // leaves the queue empty, while an unknown support kind still gets the closing IDLE.
    const Case cases[] = {
        {"guard a capital ship", [&](AITeam* t) { aioGuardShips(t, selListOfOne(ship(0))); },
         "GETSHIPS(" + hd + "x12 alt5r) FORMATION(5) GUARDSHIPS[fuel:2 empty:17] IDLE"},
        {"guard fighters", [&](AITeam* t) { aioGuardShips(t, selListOfOne(ship(3))); },
         "GETSHIPS(" + hd + "x6 alt5r) FORMATION(5) GUARDSHIPS[fuel:2 empty:17] IDLE"},
        {"recon with a probe", [](AITeam* t) { aioRecon(t, 0); },
         "GETSHIPS(" + probe + "x1 alt2 urgent) MOVETO NOP ACTIVERECON[fuel:2 empty:18] IDLE"},
        {"recon by fleets", [](AITeam* t) { aioRecon(t, 2); },
         "GETSHIPS(" + li + "x1 alt1 urgent) ACTIVERECON[fuel:2 empty:18] IDLE"},
        {"recon of an unknown mode", [](AITeam* t) { aioRecon(t, 3); }, ""},
        {"defend the mothership", [](AITeam* t) { aioDefendMothership(t); }, "DEFMOTHERSHIP[fuel:2] IDLE"},
        {"patrol a path", [](AITeam* t) { aioPatrol(t, aiuPathNew(2, 1)); },
         "GETSHIPS(" + hc + "x3 alt0) PATROLPATH[fuel:2 losses:3] IDLE"},
        {"fast roving defence", [](AITeam* t) { aioFastRovingDefense(t); },
         "GETSHIPS(" + li + "x15 alt6r) ACTIVEPATROL[fuel:2 empty:15 losses:7 attacked:9 watch:13] IDLE"},
        {"slow roving defence", [](AITeam* t) { aioSlowRovingDefense(t); },
         "GETSHIPS(" + mgc + "x3 alt7r) ACTIVEPATROL[fuel:2 empty:16 losses:8 attacked:9 watch:14] IDLE"},
        {"support frigate", [](AITeam* t) { aioResourceSupport(t, nullptr, AIO_SUPPORT_FRIGATE); },
         "GETSHIPS(" + asf + "x1 alt1) SUPPORT IDLE"},
        {"resource controller", [](AITeam* t) { aioResourceSupport(t, nullptr, AIO_SUPPORT_CONTROLLER); },
         "GETSHIPS(" + rc + "x1 alt0) STAYNEAR IDLE"},
        {"carrier", [](AITeam* t) { aioResourceSupport(t, nullptr, AIO_SUPPORT_CARRIER); }, "REPOSITION IDLE"},
        {"an unknown support kind", [](AITeam* t) { aioResourceSupport(t, nullptr, 3); }, "IDLE"},
        {"cloak generator", [](AITeam* t) { aioSupportGenerator(t, CloakGenerator); },
         "GETSHIPS(" + std::to_string(CloakGenerator) + "x1 alt0) FINDSUPPORT IDLE"},
        {"attack targets", [&](AITeam* t) { aioAttackTargets(t, selListOfOne(ship(3))); },
         "SIMPLEATTACK[fuel:2 attacked:9] IDLE"},
        {"attack a ship", [&](AITeam* t) { aioAttackShip(t, ship(0)); }, "SIMPLEATTACK[attacked:9] IDLE"},
        {"swarm mothership", [](AITeam* t) { aioSwarmMothership(t); }, "SIMPLEATTACK IDLE"},
        {"harass", [](AITeam* t) { aioHarass(t); },
         "GETSHIPS(" + li +
             "x15 alt6r urgent) MOVETO[fuel:2 empty:19 losses:3 attacked:9] "
             "HARASS[fuel:2 empty:19 losses:3 attacked:9] IDLE"},
        {"direct harass", [](AITeam* t) { aioHarassDirect(t); },
         "GETSHIPS(" + li +
             "x15 alt2) MOVETO[fuel:2 empty:19 losses:3 attacked:9] NOP "
             "HARASS[fuel:2 empty:19 losses:3 attacked:9] IDLE"},
        {"reinforce without ships", [](AITeam* t) { aioReinforce(t, t, LightInterceptor, 0, nullptr, 0); },
         "REINFORCE IDLE"},
        {"fighter strike", [](AITeam* t) { aioFighterStrike(t); },
         "GETSHIPS(" + ab +
             "x15 alt9r) VARDEC TEMPGUARD[fuel:2 losses:3 attacked:9] "
             "FANCYATTACK[fuel:2 losses:3 attacked:9] IDLE"},
        {"corvette strike", [](AITeam* t) { aioCorvetteStrike(t); },
         "GETSHIPS(" + hc +
             "x9 alt7r) VARDEC TEMPGUARD[fuel:2 losses:3 attacked:9] "
             "FANCYATTACK[fuel:2 losses:3 attacked:9] IDLE"},
        {"frigate strike: no fuel event", [](AITeam* t) { aioFrigateStrike(t); },
         "GETSHIPS(" + sf + "x5 alt1r) VARDEC TEMPGUARD[losses:3 attacked:9] FANCYATTACK[losses:3 attacked:9] IDLE"},
        {"fast fleet", [](AITeam* t) { aioAttackFleetFast(t); },
         "GETSHIPS(" + icf + "x3 alt11r) VARDEC TEMPGUARD FANCYATTACK[fuel:2 attacked:9] IDLE"},
        {"big fleet of a mothership", [](AITeam* t) { aioAttackFleetBig(t, false); },
         "GETSHIPS(" + icf + "x2 alt1r) GETSHIPS(" + sf +
             "x2 alt2r urgent) VARDEC TEMPGUARD "
             "FANCYATTACK[fuel:2 attacked:9] IDLE"},
        {"big fleet of a carrier", [&](AITeam* t) { flagship(Carrier, [&] { aioAttackFleetBig(t, false); }); },
         "GETSHIPS(" + icf + "x2 alt0r) GETSHIPS(" + sf +
             "x2 alt0r urgent) VARDEC TEMPGUARD "
             "FANCYATTACK[fuel:2 attacked:9] IDLE"},
        {"big fleet of a carrier, forced", [&](AITeam* t) { flagship(Carrier, [&] { aioAttackFleetBig(t, true); }); },
         "GETSHIPS(" + icf + "x2 alt1r) GETSHIPS(" + sf +
             "x2 alt2r urgent) VARDEC TEMPGUARD "
             "FANCYATTACK[fuel:2 attacked:9] IDLE"},
        {"big fleet of another flagship",
         [&](AITeam* t) { flagship(ResearchShip, [&] { aioAttackFleetBig(t, false); }); }, ""},
        {"harvest", [](AITeam* t) { aioHarvest(t); }, "HARVESTNEAREST IDLE"},
        {"swarm attack", [](AITeam* t) { aioSwarmAttack(t); }, "SWARMATTACK[fuel:1] IDLE"},
        {"swarm guard", [](AITeam* t) { aioSwarmGuard(t, nullptr); }, "SWARMDEFEND[fuel:1] IDLE"},
        {"fuel pods", [](AITeam* t) { aioFuelPod(t); }, "SWARMPOD IDLE"},
    };
    for (const Case& c : cases) {
        // Every row gets a team of its own, so nothing an earlier order appended can show up in a
        // later text.
        AITeam* team = aitNewTeam(DEFENSE_TEAM);
        c.order(team);
        EXPECT_EQ(c.queue, queueOf(team)) << c.what;
        aitDeleteTeam(computer, team, true);
    }
}

TEST_F(AiOrders, TheMissionsThatJumpMarkTheirTeams)
{
    struct Case {
        const char* what;
        std::function<void(AITeam*)> order;
        bool jumps;
    };
    const Case cases[] = {
        {"fighter strike", [](AITeam* t) { aioFighterStrike(t); }, false},
        {"frigate strike", [](AITeam* t) { aioFrigateStrike(t); }, true},
        {"fast fleet", [](AITeam* t) { aioAttackFleetFast(t); }, true},
        {"big fleet", [](AITeam* t) { aioAttackFleetBig(t, false); }, true},
        {"huge fleet", [](AITeam* t) { aioAttackFleetHuge(t); }, true},
        {"guarded fleet", [](AITeam* t) { aioAttackFleetGuard(t); }, false},
    };
    for (const Case& c : cases) {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        c.order(team);
        // Only the status bit is looked at, since the queue text does not show it.
        EXPECT_EQ(c.jumps, (team->teamStatus & AIO_STATUS_FANCY_JUMP) != 0) << c.what;
        // The huge and the guarded fleet create an escort team besides the one passed in, so all
        // teams are deleted and not just this one. The loop goes from the end of the array and
        // ends because each deletion lowers numTeams.
        while (computer->numTeams > 0) {
            aitDeleteTeam(computer, computer->teams[computer->numTeams - 1], true);
        }
    }
}

TEST_F(AiOrders, EscortedPairsWaitForEachOtherThroughTwoVariables)
{
    const std::string hd = std::to_string(HeavyDefender), icf = std::to_string(IonCannonFrigate),
                      cruiser = std::to_string(HeavyCruiser);
    // The part both queues share after their ships are requested: set the own variable, wait for
    // the partner's, then delete the partner's. While it waits, a team that loses all its ships is
    // handled by event 21.
    const std::string sync = " VARSET VARWAIT[empty:21] VARDESTROY";
    struct Case {
        const char* what;
        std::function<void(AITeam*)> order;
        int32_t flagshipType;
        std::string team;
        std::string escort;
    };
    // The flagship decides the team's own ships, not the escort: with a research ship the team's
    // queue stays empty, yet the escort is still created with its usual ten defenders.
    const Case cases[] = {
        {"huge fleet", [](AITeam* t) { aioAttackFleetHuge(t); }, Mothership,
         "GETSHIPS(" + cruiser + "x1 alt0)" + sync + " VARDEC TEMPGUARD FANCYATTACK IDLE",
         "GETSHIPS(" + hd + "x10 alt6r)" + sync + " FORMATION(5) GUARDSUPPORT[fuel:2] IDLE"},
        {"guarded fleet of a mothership", [](AITeam* t) { aioAttackFleetGuard(t); }, Mothership,
         "GETSHIPS(" + icf + "x3 alt5r)" + sync + " VARDEC TEMPGUARD FANCYATTACK[fuel:2] IDLE",
         "GETSHIPS(" + hd + "x10 alt6r)" + sync + " FORMATION(5) GUARDSUPPORT IDLE"},
        {"guarded fleet of a carrier", [](AITeam* t) { aioAttackFleetGuard(t); }, Carrier,
         "GETSHIPS(" + icf + "x3 alt3r)" + sync + " VARDEC TEMPGUARD FANCYATTACK[fuel:2] IDLE",
         "GETSHIPS(" + hd + "x10 alt6r)" + sync + " FORMATION(5) GUARDSUPPORT IDLE"},
        {"guarded fleet of another flagship", [](AITeam* t) { aioAttackFleetGuard(t); }, ResearchShip, "",
         "GETSHIPS(" + hd + "x10 alt6r)" + sync + " FORMATION(5) GUARDSUPPORT IDLE"},
    };
    Ship* own = universe.players[1].mothership;
    const int32_t savedType = own->shipType;
    for (const Case& c : cases) {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        // The type is changed only while the order runs and restored before the first assertion,
        // so a failing ASSERT cannot leave the flagship with a wrong type.
        own->shipType = c.flagshipType;
        c.order(team);
        own->shipType = savedType;
        // An ASSERT, because teams[1] is read next. The passed team was created first and has
        // index 0, so the escort is at index 1.
        ASSERT_EQ(2, computer->numTeams) << c.what;
        AITeam* escort = computer->teams[1];
        EXPECT_EQ(team, escort->supportTeam) << c.what;
        EXPECT_EQ(ATTACK_TEAM, escort->teamType);
        EXPECT_EQ(c.team, queueOf(team)) << c.what;
        EXPECT_EQ(c.escort, queueOf(escort)) << c.what;
        // The escort sets the variable the team waits for and the other way round.
        const auto moveAt = [](const AITeam* t, int place) {
            // Places count from 0: 0 is GETSHIPS, 1 VARSET, 2 VARWAIT, 3 VARDESTROY. The walk does
            // not test for the end of the list, so the place must exist.
            const ListNode* node = t->moves.head;
            for (int i = 0; i < place; i++) {
                node = node->next;
            }
            return static_cast<const AITeamMove*>(node->object);
        };
        // Both names are taken from the escort because its queue is filled in every row; the
        // team's may be empty.
        const char* escortReady = moveAt(escort, 1)->data.variable.name;
        const char* teamReady = moveAt(escort, 2)->data.variable.name;
        // With one shared name, a team would be released by its own VARSET and would not wait for
        // its partner.
        EXPECT_STRNE(escortReady, teamReady);
        // The order itself creates both variables, before any move has run, so neither side can
        // wait for a variable that does not exist yet.
        EXPECT_NE(nullptr, aivarLookup(escortReady));
        EXPECT_NE(nullptr, aivarLookup(teamReady));
        EXPECT_EQ(0, aivarRead(aivarLookup(teamReady)));
        // With an empty queue moveAt would follow a null head, so the mirrored names are checked
        // only when the team has moves.
        if (!c.team.empty()) {
            EXPECT_STREQ(teamReady, moveAt(team, 1)->data.variable.name);
            EXPECT_STREQ(escortReady, moveAt(team, 2)->data.variable.name);
            EXPECT_STREQ(escortReady, moveAt(team, 3)->data.variable.name) << "the team deletes the escort's";
        }
        // No move is run here, so the VARDESTROY moves never delete the variables and the test
        // does it. It comes before the teams are deleted, because the names are read from the
        // escort's moves.
        aivarDelete(aivarLookup(escortReady));
        aivarDelete(aivarLookup(teamReady));
        aitDeleteTeam(computer, escort, true);
        aitDeleteTeam(computer, team, true);
    }
}

TEST_F(AiOrders, TakeOutsBuildWhatThePoolLacksAndEscortWithAtMostTwenty)
{
    testUniverseSampleBlobsSet();
    const std::string sf = std::to_string(StandardFrigate);
    const std::string sync = " VARSET VARWAIT[empty:21] VARDESTROY";
    // Without statistics nothing is rated: one frigate of the race's
    // stand-by type is asked for.
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    aioTakeOutTarget(team, ship(8));
    // This text is the base for the cases below: one frigate requested, no sync moves, and an
    // attack that arms the attacked event as well as the fuel event.
    EXPECT_EQ("GETSHIPS(" + sf + "x1 alt0) VARDEC TEMPGUARD SIMPLEATTACK[fuel:2 attacked:9] IDLE", queueOf(team));
    aitDeleteTeam(computer, team, true);
    // A target without threats near gets no escort.
    ship(8)->position = {60000.0f, 0.0f, 0.0f};
    // The position was written directly, so bounds and blobs have to be refreshed, in this order,
    // before the order looks at what is near the target.
    collUpdateWorldBounds(ship(8));
    collBlobsRebuild();
    team = aitNewTeam(ATTACK_TEAM);
    aioFancyTakeOutTarget(team, ship(8));
    EXPECT_EQ("GETSHIPS(" + sf + "x1 alt0) VARDEC TEMPGUARD SIMPLEATTACK[fuel:2 attacked:9] IDLE", queueOf(team));
    // Still one team: the fancy order came down to the same queue as the plain one.
    EXPECT_EQ(1, computer->numTeams);
    aitDeleteTeam(computer, team, true);
    // Among player 0's five interceptors, each rated worth five ships of any
    // of player 1's types, the escort would need 25 or more: it gets 20.
    ship(8)->position = vecAdd(ship(7)->position, {0.0f, 300.0f, 0.0f});
    collUpdateWorldBounds(ship(8));
    collBlobsRebuild();
    // The first index of statRecordAt is the rated ship type, the second its opponent. Here player
    // 0's interceptor is rated against every type of player 1, so whichever type is picked for the
    // escort meets the same ratio.
    const int32_t interceptor = statIndexOf(LightInterceptor, universe.players[0].race);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        const int32_t index = statIndexOf(type, universe.players[1].race);
        // statIndexOf can return a negative number for a type the race has no index for; such
        // types are skipped, as they have no record to write.
        if (index >= 0 && interceptor >= 0) {
            StatRecord* record = statRecordAt(interceptor, index);
            record->countA = record->countB = 1;
            record->killRatio = 5.0f;
            record->ruRatio = 1.0f;
        }
    }
    // The sums are derived from the records, so they must be computed again after the records are
    // changed and before an order uses them.
    statSumsCompute();
    team = aitNewTeam(ATTACK_TEAM);
    aioFancyTakeOutTarget(team, ship(8));
    // Five interceptors at a ratio of 5 ask for 5 x 5 = 25 escorts, which is now enough of a
    // threat for a second team to be created.
    ASSERT_EQ(2, computer->numTeams);
    AITeam* escort = computer->teams[1];
    EXPECT_EQ(team, escort->supportTeam);
    const auto* get = static_cast<const AITeamMove*>(escort->moves.head->object);
    ASSERT_EQ(MOVE_GETSHIPS, get->moveType);
    // The limit cuts the 25 to 20. The type is left open and read back from the move for the text
    // below; only the count is fixed.
    EXPECT_EQ(20, get->data.getShips.count);
    EXPECT_EQ("GETSHIPS(" + std::to_string(get->data.getShips.shipType) + "x20 alt0)" + sync +
                  " GUARDSUPPORT[fuel:2] IDLE",
              queueOf(escort));
    // With an escort the team gains the sync moves, and its attack no longer arms the attacked
    // event; compare the text without an escort above.
    EXPECT_EQ("GETSHIPS(" + sf + "x1 alt0)" + sync + " VARDEC TEMPGUARD SIMPLEATTACK[fuel:2] IDLE", queueOf(team));
    aitDeleteTeam(computer, escort, true);
    aitDeleteTeam(computer, team, true);
    // Pool interceptors rated a match for the frigate each: the statistics
    // pick enough of them and nothing is asked for.
    const int32_t frigate = statIndexOf(StandardFrigate, universe.players[0].race);
    StatRecord* record = statRecordAt(statIndexOf(LightInterceptor, universe.players[1].race), frigate);
    record->countA = record->countB = 1;
    record->killRatio = 1.0f;
    record->ruRatio = 1.0f;
    statSumsCompute();
    // Ships 12 to 16 are put straight into the pool, five in all. At a ratio of 1 against a single
    // frigate they are enough, so the queue has no GETSHIPS.
    for (int i = 12; i <= 16; i++) {
        selBufferAppend(&computer->pool, ship(i));
    }
    team = aitNewTeam(ATTACK_TEAM);
    aioTakeOutTarget(team, ship(8));
    EXPECT_EQ("VARDEC TEMPGUARD SIMPLEATTACK[fuel:2 attacked:9] IDLE", queueOf(team));
    ASSERT_GT(team->shipList.list->numShips, 0);
    // Picked ships are moved, not copied: if two join the team, three stay in the pool, and the
    // sum is five either way.
    EXPECT_EQ(5, team->shipList.list->numShips + computer->pool.list->numShips) << "the picked ships left the pool";
    // The statistics are global, and the other tests count on an empty table, as the first part of
    // this one does.
    statTableClear();
    aitDeleteTeam(computer, team, false);
}

TEST_F(AiOrders, CaptureTakesOneDrawForThreeToSevenShips)
{
    // The count depends on the draw, so several trials cover more of the range; each compares the
    // count with the very draw that produced it.
    for (int trial = 0; trial < 20; trial++) {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        // Created before the order is given, so that peek(0) is the draw the order makes.
        StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
        aioCapture(team);
        EXPECT_EQ(1, draws.count());
        const auto* get = static_cast<const AITeamMove*>(team->moves.head->object);
        // The remainder is 0 to 4, so the count runs from 3 to 7: a draw of 13 gives 13 % 5 = 3
        // and so 6 ships.
        EXPECT_EQ(int32_t(draws.peek(0) % 5) + 3, get->data.getShips.count);
        EXPECT_EQ("GETSHIPS(" + std::to_string(SalCapCorvette) + "x" + std::to_string(get->data.getShips.count) +
                      " alt0) CAPTURE IDLE",
                  queueOf(team));
        aitDeleteTeam(computer, team, true);
    }
}

TEST_F(AiOrders, MineTakesOneDrawForTwoToFiveShips)
{
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
    aioMine(team);
    EXPECT_EQ(1, draws.count());
    // The two low bits give 0 to 3, so the count runs from 2 to 5: a draw of 7 gives 3 + 2 = 5
    // ships.
    EXPECT_EQ("GETSHIPS(" + std::to_string(MinelayerCorvette) + "x" + std::to_string(int32_t(draws.peek(0) & 3) + 2) +
                  " alt0) MINEAREA IDLE",
              queueOf(team));
    aitDeleteTeam(computer, team, true);
}

TEST_F(AiOrders, AHarassTeamIsRebuiltAtMostTwice)
{
    // Whether a loss leads to a rebuild is drawn, so the test is repeated; each trial may end
    // after one, two or three losses.
    for (int trial = 0; trial < 8; trial++) {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        aioHarass(team);
        int rebuilt = 0;
        for (int loss = 0; loss < 3 && (team->teamStatus & AIT_STATUS_DELETE) == 0; loss++) {
            // The second move is the MOVETO, the first in the queue to arm the empty event. It is
            // fetched anew for each loss, because a rebuild replaces the queue and the old pointer
            // would dangle.
            team->curMove = static_cast<AITeamMove*>(team->moves.head->next->object);
            ASSERT_EQ(AIH_HARASS_RESTART, team->curMove->handlers.teamEmpty);
            StreamDraws draws(RNG_COMPUTER_PLAYER_STREAM);
            // No ship was ever inserted, so the team counts as empty and the handler runs on this
            // call.
            aihCheckEvents(team);
            if ((team->teamStatus & AIT_STATUS_DELETE) == 0) {
                rebuilt++;
                // The draw's two low bits decide: 6 & 3 = 2 allows a rebuild, 8 & 3 = 0 does not.
                // The draw is looked at only after a rebuild.
                EXPECT_NE(0u, draws.peek(0) & 3) << "rebuilt on a draw not a multiple of 4";
            }
        }
        EXPECT_NE(0u, team->teamStatus & AIT_STATUS_DELETE) << "deleted at the third loss at the latest";
        EXPECT_LE(rebuilt, 2);
        // The status bit only marks the team for deletion, so it is still there to be read above
        // and has to be removed here.
        aitDeleteTeam(computer, team, true);
    }
}

TEST_F(AiOrders, RestartHandlersGiveTheOrderAgainOnAnEmptyTeam)
{
    struct Case {
        const char* what;
        std::function<void(AITeam*)> order;
        // The type is compared by its name in aimMoveTypes, so a failure prints a readable word
        // instead of a number.
        const char* firstAfter; // the type at the head of the queue once restarted
    };
    const Case cases[] = {
        {"guard", [&](AITeam* t) { aioGuardShips(t, selListOfOne(ship(3))); }, "MOVE_GETSHIPS"},
        {"recon", [](AITeam* t) { aioRecon(t, 0); }, "MOVE_GETSHIPS"},
        {"fast roving", [](AITeam* t) { aioFastRovingDefense(t); }, "MOVE_GETSHIPS"},
    };
    for (const Case& c : cases) {
        AITeam* team = aitNewTeam(DEFENSE_TEAM);
        team->skill = AIT_SKILLS - 1;
        c.order(team);
        // Skip to the move that arms team empty and dispatch on the empty team.
        for (ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            auto* m = static_cast<AITeamMove*>(node->object);
            // The loop does not stop at the first hit, but each of the three queues has just one
            // move that arms this event, so the choice is clear.
            if (m->handlers.teamEmpty != AIH_NONE) {
                team->curMove = m;
            }
        }
        const std::string before = queueOf(team);
        aihCheckEvents(team);
        // The handler throws away the queue that curMove pointed into. The pointer must be null
        // afterwards and the new order must already be queued.
        EXPECT_EQ(nullptr, team->curMove) << c.what;
        ASSERT_NE(nullptr, team->moves.head) << c.what;
        EXPECT_STREQ(c.firstAfter,
                     aimMoveTypes[static_cast<AITeamMove*>(team->moves.head->object)->moveType].name)
            << c.what;
        // Recon starts here in mode 0, whose queue asks for a probe, and comes back with the
        // shorter interceptor queue. The label is compared as a std::string, by its text and not
        // by its address.
        if (std::string(c.what) == "recon") {
            EXPECT_NE(before, queueOf(team)) << "recon restarts in mode 2";
        } else {
            // The text includes the event slots, so this also shows that the restarted order arms
            // its restart handler again for the next loss.
            EXPECT_EQ(before, queueOf(team)) << c.what;
        }
        aitDeleteTeam(computer, team, true);
    }
}

} // namespace

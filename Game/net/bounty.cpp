// Bounties: the players' levels and the payments for kills.
#include "net/bounty.h"

#include "core/calllog.h"
#include "net/net.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Turns what the players own into bounty levels and pays those levels out on kills.
// bountyFleetValues walks the player records and the ship list, weighs fleet and resources through
// bountyCompute and stores each level in its player record, where bountyShipKilled later reads the
// level of the dead ship's owner. The pot comes from universe.bountySize, so bountySetSize has to
// run first. The two weights start at zero, and while both are zero every computed level is 0.
int32_t TW_BountySizes[3] = {};
float TW_Bounty_CurrentShipWorth = 0.0f;
float TW_Bounty_ResourcesInPossesion = 0.0f;

namespace {

constexpr uint32_t BOUNTY_SKIPPED_FLAGS = SOF_Dead | SOF_Salvaged;

bool bountyCampaign()
{
    return singlePlayerGame != 0;
}

int32_t bountyOptionSize(int32_t option)
{
    return option >= 0 && option < 3 ? TW_BountySizes[option] : 0;
}

// Human players come first: all the network game's, or the one of a skirmish.
int32_t bountyHumanPlayers()
{
    int32_t humans = 1;
    if (netMultiplayerGame) {
        humans = netPlayerCount;
    } else if (netPlayback) {
        humans = gameDescription.numPlayers;
    }
    // The floor of 1 keeps the average in bountyFleetValues from falling back to 0 when the player
    // count is not positive.
    return humans < 1 ? 1 : humans;
}

// Gives 0 for a ship that does not count; bountyFleetValue takes that 0 as the sign to skip the
// ship together with everything inside it.
int32_t bountyShipWorth(const Ship* ship)
{
    if ((ship->flags & BOUNTY_SKIPPED_FLAGS) != 0 || ship->shipType == Drone) {
        return 0;
    }
    return static_cast<const ShipStatics*>(ship->statics)->buildCost;
}

} // namespace

void bountySetSize(int32_t option)
{
    universe.bountySize = bountyOptionSize(option);
}

uint8_t bountyStartLevel(int32_t option)
{
    // Only the low byte survives: a size of 300 starts the players at level 44.
    return uint8_t(bountyOptionSize(option));
}

float bountyCompute(int32_t fleet, int32_t resources, int32_t totalFleet, int32_t totalResources)
{
    const float fleetPart = totalFleet != 0 ? TW_Bounty_CurrentShipWorth * float(fleet) / float(totalFleet) : 0.0f;
    const float resourcePart =
        totalResources != 0 ? TW_Bounty_ResourcesInPossesion / float(totalResources) * float(resources) : 0.0f;
    return fleetPart + resourcePart;
}

int32_t bountyFleetValue(const PlayerRecord* player)
{
    int32_t value = 0;
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->owner != player || bountyShipWorth(ship) == 0) {
            continue;
        }
        value += bountyShipWorth(ship);
        const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
        if (inside == nullptr || ship->shipType == DDDFrigate) {
            continue;
        }
        // Goes one level deep: ships inside these ships are not followed.
        for (const ListNode* in = inside->ships.head; in != nullptr; in = in->next) {
            value += bountyShipWorth(static_cast<const Ship*>(in->object));
        }
    }
    return value;
}

void bountyFleetValues()
{
    CALL_TRACE();
    if (bountyCampaign()) {
        return;
    }
    const int32_t players = universe.numPlayers < UNIV_PLAYER_RECORDS ? universe.numPlayers : UNIV_PLAYER_RECORDS;
    const int32_t humans = bountyHumanPlayers() < players ? bountyHumanPlayers() : players;
    const float pot = float(players) * float(universe.bountySize);
    int32_t humanResources = 0;
    for (int32_t i = 0; i < humans; i++) {
        humanResources += universe.players[i].resourceUnits;
    }
    // A computer player's own units are not used; he counts as holding the humans' average, cut to
    // an integer: 1000 and 501 give 750.
    const int32_t computerResources = humans > 0 ? humanResources / humans : 0;
    int32_t fleet[UNIV_PLAYER_RECORDS] = {}, resources[UNIV_PLAYER_RECORDS] = {};
    int32_t totalFleet = 0, totalResources = 0;
    for (int32_t i = 0; i < players; i++) {
        fleet[i] = bountyFleetValue(&universe.players[i]);
        resources[i] = i < humans ? universe.players[i].resourceUnits : computerResources;
        totalFleet += fleet[i];
        totalResources += resources[i];
    }
    float shares[UNIV_PLAYER_RECORDS] = {};
    float sum = 0.0f;
    for (int32_t i = 0; i < players; i++) {
        shares[i] = bountyCompute(fleet[i], resources[i], totalFleet, totalResources);
        sum += shares[i];
    }
    for (int32_t i = 0; i < players; i++) {
        int32_t level = 0;
        if (sum != 0.0f) {
            // Two players and a bounty size of 100 make a pot of 200; shares of 0.75 and 0.25 then
            // give levels 150 and 50.
            const float exact = pot * shares[i] / sum;
            // The limit is applied while the value is still a float, so a huge one never reaches
            // the integer conversion.
            level = exact >= float(BOUNTY_LEVEL_MAX) ? BOUNTY_LEVEL_MAX : int32_t(exact);
        }
        universe.players[i].bountyLevel = uint8_t(level < 0 ? 0 : level);
    }
}

uint8_t bountyGetLevel(const PlayerRecord* player)
{
    return player->bountyLevel;
}

void bountyShipKilled(Ship* ship)
{
    CALL_TRACE();
    // This tests the option number in the game description, not the amount that bountySetSize put
    // in universe.bountySize.
    if (bountyCampaign() || gameDescription.bountySize == BOUNTY_OPTION_OFF) {
        return;
    }
    if (ship->deathCause != DEATH_WeaponHit && ship->deathCause != DEATH_Blast && ship->deathCause != DEATH_Kamikaze) {
        return;
    }
    const int32_t killer = ship->killerPlayer;
    // The index is checked before it is used on the player and statistics arrays; a player who
    // destroys his own ship earns nothing.
    if (killer < 0 || killer >= universe.numPlayers || killer >= UNIV_PLAYER_RECORDS || ship->owner == nullptr ||
        &universe.players[killer] == ship->owner) {
        return;
    }
    const int32_t cost = static_cast<const ShipStatics*>(ship->statics)->buildCost;
    // The product is taken in 64 bits so that it cannot overflow before the division. A cost of
    // 700 at level 60 pays 420, and level 250 pays two and a half times the cost.
    const int32_t amount = int32_t(int64_t(cost) * ship->owner->bountyLevel / 100);
    // The owner is not charged; the units are newly created for the killer.
    universe.players[killer].resourceUnits += amount;
    universe.stats[killer].ruByBounties += amount;
    universe.stats[killer].totalGained += amount;
}

// Mining bases.
#include "shiptypes/miningbase.h"

#include <vector>

#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univtick.h"

// Makes the pieces of a mining base die together. When one dies, miningBaseDied gathers the other
// live pieces, marks them as dying, then kills them with the same cause and killer. The mark in
// each piece's record stops the chain: a marked piece that reaches miningBaseDied returns at once.
static MiningBaseData* miningBaseData(const Ship* ship)
{
    if (ship->shipType != MiningBase || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(MiningBaseData))) {
        return nullptr;
    }
    return reinterpret_cast<MiningBaseData*>(ship->typeData);
}

void miningBaseCreate(Ship* ship)
{
    if (MiningBaseData* data = miningBaseData(ship)) {
        data->miningBaseDying = 0;
    }
}

// A piece placed by a cinematic takes no part in the base's death.
static bool placedByCinematic(const Ship* ship)
{
    return (ship->flags & SOF_Hide) != 0;
}

void miningBaseDied(Ship* ship)
{
    const MiningBaseData* own = miningBaseData(ship);
    if (own == nullptr || own->miningBaseDying != 0 || placedByCinematic(ship) || univClearingUniverse) {
        return;
    }
    // Gathering and marking finish before the first death, so the ship list is not walked while
    // ships die, and no piece can start a second round against the others.
    std::vector<Ship*> pieces;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* other = static_cast<Ship*>(node->object);
        MiningBaseData* data = other != ship ? miningBaseData(other) : nullptr;
        if (data != nullptr && (other->flags & SOF_Dead) == 0 && !placedByCinematic(other)) {
            data->miningBaseDying = 1;
            pieces.push_back(other);
        }
    }
    for (Ship* piece : pieces) {
        piece->deathCause = ship->deathCause;
        piece->killerPlayer = ship->killerPlayer;
        univShipDiesNow(piece);
    }
}

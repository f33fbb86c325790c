// The shared default operations.
#include "shiptypes/genericship.h"

#include "core/debug.h"
#include "orders/tactics.h"
#include "shiptypes/attack.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

// Supplies the firing, attack and missile refill steps that ship types can share, working on the
// gun set hung on the ship. The attacks leave movement, turning and aiming to the attack helpers
// and choose just the distances or whether the ship may turn. Firing and refilling walk the guns
// in order and accept a ship without a gun set.
void genericShipFire(Ship* ship, UnivObject* target)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    if (set == nullptr) {
        return;
    }
    for (int32_t i = 0; i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        if (!gunReadyToFire(ship, gun)) {
            continue;
        }
        switch (gun->gunstatic->Type) {
        case GUN_Fixed:
        case GUN_Gimble:
        case GUN_NewGimble:
            gunFireBullet(ship, gun, target);
            break;
        case GUN_MissileLauncher:
        case GUN_MineLauncher:
            if (gun->numMissiles > 0) {
                gunLaunchMissileOrMine(ship, gun, target);
            }
            break;
        default:
            break;
        }
    }
}

void genericShipAttack(Ship* ship, UnivObject* target, float)
{
    const auto* set = static_cast<const ShipGunSet*>(ship->guns);
    if (set == nullptr || set->numGuns == 0) {
        debugPrintf("\nWARNING: %s tried to attack but has no guns", typeShipTypeName(ship->shipType));
        return;
    }
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Tactics outside Evasive to Aggressive fall back to Neutral before they index the ranges.
    const int32_t t = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    attackFlyAndFire(ship, target, statics->bulletRange[t], 0.9f * statics->minBulletRange[t]);
}

int32_t genericShipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    // Both the caller and the statics must agree to a turn; either one at zero keeps the ship's
    // heading.
    if (mayRotate != 0 && univShipStaticsOf(ship)->rotateToRetaliate != 0) {
        return attackTurnAndFire(ship, target);
    }
    return attackFireNoTurn(ship, target);
}

void junkGunAttack(Ship* ship, UnivObject* target, float)
{
    genericShipAttackInPlace(ship, target, 1);
}

void genericShipMissileRegain(Ship* ship)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    ShipGun* fewest = nullptr;
    // A null gun set ends the loop before its first pass, leaving fewest null.
    for (int32_t i = 0; set != nullptr && i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        // The strict comparison keeps the first of equals: launchers holding 3, 1 and 1 of 4
        // become 3, 2 and 1.
        if (gun->gunstatic->Type == GUN_MissileLauncher && gun->numMissiles < gun->gunstatic->MaxMissiles &&
            (fewest == nullptr || gun->numMissiles < fewest->numMissiles)) {
            fewest = gun;
        }
    }
    if (fewest != nullptr) {
        fewest->numMissiles++;
    }
}

// The universe digest.
#include "universe_digest.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "orders/cmd.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/level.h"
#include "universe/univ.h"
#include "universe/univdeath.h"

namespace {

struct Writer {
    std::string text;
    std::map<const void*, int> objects;
    std::map<const void*, int> blobs;
    std::map<const void*, int> orders;

    void word(uint32_t value)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " %08x", unsigned(value));
        text += buffer;
    }
    void real(float value) { word(std::bit_cast<uint32_t>(value)); }
    void vec(const Vector3& v)
    {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    void index(const std::map<const void*, int>& table, const void* pointer)
    {
        if (pointer == nullptr) {
            word(0xFFFFFFFFu);
            return;
        }
        const auto found = table.find(pointer);
        word(found == table.end() ? 0xFFFFFFFEu : uint32_t(found->second));
    }
};

// A selection list: its count and its entries as object indices.
void shipList(Writer& w, const SelectionList* list)
{
    w.text += " (";
    if (list != nullptr) {
        w.word(uint32_t(list->numShips));
        for (int32_t i = 0; i < list->numShips; i++) {
            w.index(w.objects, list->ship[i]);
        }
    }
    w.text += " )";
}

void head(Writer& w, const UnivObject* o)
{
    w.word(o->objtype);
    w.word(o->flags);
    w.word(o->special);
    w.word(o->special2);
    w.real(o->blobDistance);
    w.index(w.blobs, o->blob);
    w.vec(o->position);
    w.vec(o->velocity);
    w.vec(o->force);
    w.word(o->motionBits);
    w.word(o->placed);
    const float* m = &o->rotation.m11;
    for (int i = 0; i < 9; ++i) {
        w.real(m[i]);
    }
    w.vec(o->rotationSpeed);
    w.vec(o->torque);
    w.vec(o->worldSphereOffset);
    w.vec(o->worldCollCentre);
    for (const Vector3& corner : o->worldBox) {
        w.vec(corner);
    }
}

void impact(Writer& w, const ImpactObject* o)
{
    w.real(o->health);
    w.real(o->lastCollisionTime);
}

void steering(Writer& w, const float (&thrust)[6], const float (&rot)[6], const float (&turn)[3])
{
    for (float v : thrust) {
        w.real(v);
    }
    for (float v : rot) {
        w.real(v);
    }
    for (float v : turn) {
        w.real(v);
    }
}

// A flight manoeuvre's state block, word by word (its first word is its size).
void flightmanBlock(Writer& w, const void* block)
{
    w.text += " {";
    if (block != nullptr) {
        int32_t size = 0;
        std::memcpy(&size, block, sizeof size);
        for (int32_t at = 0; at + 4 <= size; at += 4) {
            uint32_t value = 0;
            std::memcpy(&value, static_cast<const char*>(block) + at, sizeof value);
            w.word(value);
        }
    }
    w.text += " }";
}

// A per-gun target list.
void gunTargets(Writer& w, const void* list)
{
    w.text += " [";
    if (const auto* targets = static_cast<const ShipGunTargets*>(list)) {
        for (int32_t i = 0; i < targets->numTargets; i++) {
            w.index(w.objects, targets->target[i]);
        }
    }
    w.text += " ]";
}

void ship(Writer& w, const Ship* s)
{
    steering(w, s->thrustStrength, s->rotStrength, s->turnSpeed);
    w.word(s->flags2);
    w.word(s->flags3);
    for (uint32_t v : s->orderState) {
        w.word(v);
    }
    w.word(s->dockingState[0] | (s->dockingState[1] << 8));
    w.index(w.objects, s->movingAsideFor);
    w.index(w.objects, s->target);
    w.index(w.objects, s->pairLeader);
    w.index(w.objects, s->wingman);
    w.word(s->manoeuvreRuns | (uint32_t(s->manoeuvreKind) << 16));
    w.word(uint32_t(s->flightmanNumber));
    w.word(s->flightmanState);
    w.word(uint32_t(s->flightmanFlags));
    w.word(uint32_t(s->flightmanCopying));
    flightmanBlock(w, s->flightmanData);
    gunTargets(w, s->gunTargets);
    w.word(s->attackEvents);
    w.word(s->moveArrived | (s->attackPhase << 8) | (s->manoeuvreSide << 16) | (uint32_t(s->flyState) << 24));
    w.vec(s->ownDestination);
    w.vec(s->moveStart);
    w.real(s->haltUntil);
    w.vec(s->flyOnStart);
    w.word(uint32_t(s->hyperspacePinged));
    w.index(w.objects, s->dockHostRef);
    w.word(uint32_t(s->dockAbortService));
    w.word(s->dockState);
    w.index(w.objects, s->dockHost);
    w.index(w.objects, s->dockBusyHost);
    for (uint32_t v : s->animState) {
        w.word(v);
    }
    w.word(uint32_t(s->shipType));
    w.word(uint32_t(s->race));
    w.word(uint32_t(s->tactics));
    w.word(uint32_t(s->dodging));
    w.real(s->dodgeTime);
    w.word(s->dodgeDirection);
    w.word(uint32_t(s->dodgePhase));
    w.word(uint32_t(s->tacticalOrderState));
    w.real(s->speedBurstTime);
    w.real(s->forcedSpeed);
    w.word(uint32_t(s->retaliateChatterAlt));
    w.real(s->retaliateChatterTime);
    w.real(s->birthTime);
    w.real(s->deathTime);
    w.word(s->owner != nullptr ? s->owner->index : 0xFFFFu);
    w.word(uint32_t(s->carriedResources));
    w.real(s->fuel);
    w.real(s->lastRepairTime);
    w.word(s->passiveCheck | (s->stabiliseAllowed << 8) | (s->stabiliseState << 16) | (s->stabiliseCountdown << 24));
    w.word(s->enginesOff | (s->turnHoldFlags << 8) | (s->firing << 16) | (s->colourScheme << 24));
    w.word(s->recentAttackerTicks | (s->recentObjectTicks << 8) | (s->hitBits << 16));
    w.index(w.objects, s->attackerThisTick);
    w.index(w.objects, s->recentAttacker);
    w.index(w.objects, s->recentObject);
    w.word(s->seenByPlayers);
    w.word(s->seenLastTick);
    w.word(uint32_t(s->deathCause));
    w.word(uint32_t(s->killerPlayer));
    w.real(s->lastFiredTime);
    w.vec(s->engineOffset);
    w.vec(s->enginePosition);
    w.word(s->shipId);
    w.word(s->hotkeyBits);
}

// The fields of an order that the steps read and write.
void order(Writer& w, const GroupOrder* o)
{
    w.word(o->type | (uint32_t(o->flags) << 16));
    shipList(w, o->ships);
    shipList(w, o->targets);
    shipList(w, o->protectList);
    w.word(o->protectState);
    w.vec(o->heading);
    w.vec(o->destination);
    w.word(uint32_t(o->formationType));
    w.word(uint32_t(o->headingLocked));
    const float* m = &o->lockedOrientation.m11;
    for (int i = 0; i < 9; ++i) {
        w.real(m[i]);
    }
    w.word(uint32_t(o->paddingMode));
    w.real(o->paddingCheckTime);
    w.word(uint32_t(o->formationFollows));
    w.word(uint32_t(o->formationMirrorPending));
    w.word(uint32_t(o->sphereAroundTarget));
    w.real(o->travelSpeed);
    w.real(o->speedScale);
    w.word(o->formationEngaged);
    w.word(uint32_t(o->formationMirrored));
    w.real(o->tacticsTime);
    w.real(o->flyOnTime);
    w.word(uint32_t(o->flyOnTurns));
    w.vec(o->flyOnOffset);
    w.word(uint32_t(o->hyperspaceState));
    w.real(o->hyperspaceTime);
}

void resource(Writer& w, const ResourceObject* r)
{
    w.word(r->resourceId);
    w.word(r->harvestHold);
    w.word(uint32_t(r->resourceValue));
    w.word(uint32_t(r->resourceType));
    w.real(r->scale);
}

void derelict(Writer& w, const Derelict* d)
{
    w.word(d->derelictId);
    w.word(uint32_t(d->derelictType));
    w.real(d->birthTime);
}

void bullet(Writer& w, const Bullet* b)
{
    w.vec(b->direction);
    w.vec(b->lengthVec);
    w.real(b->length);
    w.real(b->travel);
    w.real(b->beamLength);
    w.word(uint32_t(b->bulletType));
    w.word(uint32_t(b->soundType));
    w.real(b->age);
    w.real(b->timeToLive);
    w.index(w.objects, b->owner);
    w.index(w.objects, b->target);
    w.real(b->mass);
    w.real(b->damage);
    w.real(b->fullDamage);
    w.word(b->player != nullptr ? b->player->index : 0xFFFFu);
}

void missile(Writer& w, const Missile* m)
{
    steering(w, m->thrustStrength, m->rotStrength, m->turnSpeed);
    w.word(uint32_t(m->missileType));
    w.word(uint32_t(m->soundType));
    w.word(uint32_t(m->race));
    w.real(m->maxTravel);
    w.real(m->age);
    w.real(m->timeToLive);
    w.word(m->player != nullptr ? m->player->index : 0xFFFFu);
    w.index(w.objects, m->owner);
    w.index(w.objects, m->target);
    w.real(m->damage);
    w.word(uint32_t(m->lossChecks));
    w.word(m->missileId);
    w.word(uint32_t(m->mineState));
    w.vec(m->placePoint);
    w.word(uint32_t(m->forced));
    w.word(m->formationWords[0]);
    w.word(m->formationWords[1]);
    w.word(m->colourScheme);
}

void blob(Writer& w, const Blob* b)
{
    w.vec(b->centre);
    w.real(b->radius);
    w.real(b->volume);
    w.real(b->mass);
    w.real(b->sortKey);
    w.word(b->flags);
    w.word(uint32_t(b->resourceTotal));
    w.word(uint32_t(b->friendlyShipCount));
    w.word(uint32_t(b->enemyCapitalCount));
    w.word(uint32_t(b->enemyStrikeCount));
    w.word(uint32_t(b->enemyOtherCount));
    w.real(b->shipMass);
    BlobList* members = b->members;
    for (int32_t i = 0; members != nullptr && i < members->count; ++i) {
        w.index(w.objects, bobListEntries(members)[i]);
    }
    for (BlobList* list : b->lists) {
        w.text += " |";
        for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
            w.index(w.objects, bobListEntries(list)[i]);
        }
    }
}

} // namespace

std::string universeDigest()
{
    Writer w;
    int count = 0;
    for (const ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        w.objects[node->object] = count++;
    }
    count = 0;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        w.blobs[node->object] = count++;
    }
    count = 0;
    for (const ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        w.orders[node->object] = count++;
    }
    w.text += "universe";
    w.word(universe.frame);
    w.real(universe.time);
    w.text += '\n';
    count = 0;
    for (const ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        const auto* o = static_cast<const UnivObject*>(node->object);
        w.text += "object " + std::to_string(count++);
        head(w, o);
        if (o->objtype != OBJ_EffectType && o->objtype != OBJ_BulletType) {
            impact(w, static_cast<const ImpactObject*>(o));
        }
        switch (o->objtype) {
        case OBJ_ShipType:
            ship(w, static_cast<const Ship*>(o));
            break;
        case OBJ_AsteroidType:
        case OBJ_NebulaType:
        case OBJ_GasType:
        case OBJ_DustType:
            resource(w, static_cast<const ResourceObject*>(o));
            break;
        case OBJ_DerelictType:
            derelict(w, static_cast<const Derelict*>(o));
            break;
        case OBJ_BulletType:
            bullet(w, static_cast<const Bullet*>(o));
            break;
        case OBJ_MissileType:
            missile(w, static_cast<const Missile*>(o));
            break;
        default:
            break;
        }
        w.text += '\n';
    }
    const std::pair<const char*, const LinkedList*> dying[] = {
        {"dying ships", &universe.dyingShips},
        {"dying derelicts", &universe.dyingDerelicts},
        {"dying missiles", &universe.dyingMissiles},
    };
    for (const auto& [name, list] : dying) {
        w.text += name;
        for (const ListNode* node = list->head; node != nullptr; node = node->next) {
            const auto* notice = static_cast<const UnivDeathNotice*>(node->object);
            w.index(w.objects, notice->object);
            w.word(uint32_t(notice->explosionKind));
        }
        w.text += '\n';
    }
    w.text += "dying resources";
    for (const ListNode* node = universe.dyingResources.head; node != nullptr; node = node->next) {
        w.index(w.objects, static_cast<const UnivResourceDeathNotice*>(node->object)->resource);
    }
    w.text += '\n';
    for (const ListNode* node = universe.regrowthVolumes.head; node != nullptr; node = node->next) {
        const auto* layout = static_cast<const LevelResourceLayout*>(node->object);
        w.text += "regrowth";
        w.word(uint32_t(layout->kind));
        w.word(uint32_t(layout->totalCount));
        w.word(uint32_t(layout->currentCount));
        w.word(uint32_t(layout->attributeValue));
        w.text += '\n';
    }
    count = 0;
    for (const ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        w.text += "order " + std::to_string(count++);
        order(w, static_cast<const GroupOrder*>(node->object));
        w.text += '\n';
    }
    for (const ListNode* node = universe.retreats.head; node != nullptr; node = node->next) {
        const auto* retreat = static_cast<const TacticsRetreat*>(node->object);
        w.text += "retreat";
        w.index(w.objects, retreat->ship);
        w.index(w.orders, retreat->attackOrder);
        w.vec(retreat->centre);
        w.real(retreat->startDistSq);
        w.text += '\n';
    }
    for (const ListNode* node = universe.attackMemory.head; node != nullptr; node = node->next) {
        const auto* memory = static_cast<const TacticsAttackMemory*>(node->object);
        w.text += "attack memory";
        w.index(w.objects, memory->ship);
        w.real(memory->forgetTime);
        w.real(memory->freeRetreatTime);
        shipList(w, memory->attackers);
        w.text += '\n';
    }
    count = 0;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        w.text += "blob " + std::to_string(count++);
        blob(w, static_cast<const Blob*>(node->object));
        w.text += '\n';
    }
    return w.text;
}

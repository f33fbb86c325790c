// Collision responses: recording stand-ins of the responders.
#include "universe/univdamage.h"

#include "core/calllog.h"
#include "universe/univ.h"

static constexpr size_t UNIV_CONTACTS_KEPT = 65536;
// Cleared by univContactsClear.
static struct {
    UnivContact kept[UNIV_CONTACTS_KEPT];
    size_t count;
} univContacts;

static void univContactRecord(const UnivContact& contact)
{
    if (univContacts.count < UNIV_CONTACTS_KEPT) {
        univContacts.kept[univContacts.count] = contact;
    }
    ++univContacts.count;
}

void univCollisionDamage(UnivObject* first, UnivObject* second, const Vector3*, float distance)
{
    callLogAdd("univCollisionDamage");
    univContactRecord({first, second, UnivResponder::Damage, distance, -1});
}

void univCollisionPush(UnivObject* first, UnivObject* second, float, const Vector3*, float distance, float)
{
    callLogAdd("univCollisionPush");
    univContactRecord({first, second, UnivResponder::Push, distance, -1});
}

void univBulletHit(UnivObject* object, ObjStatics*, Bullet* bullet, float distance, int32_t face)
{
    callLogAdd("univBulletHit");
    univContactRecord({object, bullet, UnivResponder::BulletHit, distance, face});
}

void univMissileHit(UnivObject* object, ObjStatics*, Missile* missile, float distance, int32_t face)
{
    callLogAdd("univMissileHit");
    univContactRecord({object, missile, UnivResponder::MissileHit, distance, face});
}

int32_t univInflictDamage(UnivObject* object, float damage, int32_t weaponKind, int32_t cause, int32_t player)
{
    callLogAdd("univInflictDamage");
    univContactRecord({object, nullptr, UnivResponder::InflictDamage, damage, -1, weaponKind, cause, player});
    return 0;
}

size_t univContactCount()
{
    return univContacts.count;
}

const UnivContact* univContactAt(size_t index)
{
    return index < univContacts.count && index < UNIV_CONTACTS_KEPT ? &univContacts.kept[index] : nullptr;
}

void univContactsClear()
{
    univContacts.count = 0;
}

void univBurstBlast(const Vector3*, float, float, int32_t)
{
    callLogAdd("univBurstBlast");
}

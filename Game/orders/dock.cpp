// Docking: stand-in until the module is built; research-station slaves follow their master.
#include "orders/dock.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "universe/coll.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

int32_t dockOrderStepResult = 0;

void dockShipStop(Ship* ship)
{
    STANDIN();
    ship->dockHostRef = nullptr;
    ship->dockHost = nullptr;
    ship->dockBusyHost = nullptr;
}

void dockShipLaunchBegin(Ship* ship, Ship* host)
{
    STANDIN();
    ship->dockHostRef = host;
}

void dockLaunchStateClear(Ship*)
{
    STANDIN();
}

void dockShipLaunchEnd(Ship* ship)
{
    STANDIN();
    ship->dockHostRef = nullptr;
}

void dockOrderCleanup(GroupOrder*)
{
    STANDIN();
}

void dockLaunchOrderCleanup(GroupOrder*)
{
    STANDIN();
}

void dockShipPutInside(Ship*, Ship*)
{
    STANDIN();
}

int32_t dockOrderStep(GroupOrder*)
{
    STANDIN();
    return dockOrderStepResult;
}

int32_t dockInHostRange(const Ship* ship, const Ship* host)
{
    const float distanceSquared = vecDistanceSquared(host->position, ship->position);
    return distanceSquared < univShipStaticsOf(host)->dockShipRange ? 1 : 0;
}

int32_t dockShips(LinkedList*, SelectionList*, uint32_t, Ship*)
{
    STANDIN();
    return 0;
}

void dockSlavesFollow(Ship* master)
{
    auto* link = static_cast<ResearchLink*>(master->researchLink);
    if (link == nullptr) {
        return;
    }
    for (ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
        Ship* slave = static_cast<Ship*>(node->object);
        auto* slaveLink = static_cast<ResearchLink*>(slave->researchLink);
        slave->motionBits = master->motionBits;
        physIntegrateShip(slave, universe.step);
        Vector3 offset;
        mat3TransformVec(&offset, &master->rotation, &slaveLink->relativePosition);
        slave->position = vecAdd(master->position, offset);
        mat3Multiply(&slave->rotation, &master->rotation, &slaveLink->relativeRotation);
        collUpdateWorldBounds(slave);
    }
}

// Frees a ship's link record and ungroups it.
static void dockLinkFree(Ship* ship)
{
    memRelease(ship->researchLink);
    ship->researchLink = nullptr;
    ship->flags &= ~uint32_t(SOF_Grouped);
}

void dockSlaveDied(Ship* ship)
{
    auto* link = static_cast<ResearchLink*>(ship->researchLink);
    if (link == nullptr) {
        return;
    }
    if ((link->linkFlags & RESEARCH_LINK_SLAVE) == 0) {
        while (link->slaves.head != nullptr) {
            Ship* slave = static_cast<Ship*>(link->slaves.head->object);
            listNodeDetach(link->slaves.head);
            dockLinkFree(slave);
        }
    } else if (link->master != nullptr && link->master->researchLink != nullptr) {
        auto* masterLink = static_cast<ResearchLink*>(link->master->researchLink);
        for (ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
            if (node->object == ship) {
                listNodeDetach(node);
                break;
            }
        }
    }
    dockLinkFree(ship);
}

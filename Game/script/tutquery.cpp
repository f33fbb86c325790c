// The tutorial's questions and the construction manager's arrows.
#include "script/tutquery.h"

#include "ingame/cm.h"
#include "ingame/sm.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "script/tut.h"
#include "universe/type.h"
#include "universe/univ.h"

// Answers the tutorial's yes/no and how-many questions by turning ship type names into type
// numbers and looking these up in the selection, the camera's focus, the construction list and the
// factories. Those lookups read state kept elsewhere and change nothing. The arrow bytes are the
// one thing kept here: the setters write them and then the matching tutorial command, and
// tutBuildArrowIsOn reads them back.
uint8_t tutBuildArrows[TUT_BUILD_ARROW_TYPES];

int32_t tutBuildArrowsSet(const char* list, int32_t value)
{
    TutListReader reader = {list};
    char name[TUT_NAME_BYTES];
    while (tutListNext(&reader, name)) {
        const int32_t type = typeShipTypeFromName(name);
        if (type >= 0 && type < TUT_BUILD_ARROW_TYPES) {
            tutBuildArrows[type] = uint8_t(value);
        }
    }
    // Written once after the loop, so the command follows value even when the list names no arrow
    // type.
    tutCommandSet(TUT_COMMAND_BUILDARROWS, value == 0 ? 1 : 0);
    return 0;
}

static int32_t tutBuildArrowsAll(int32_t value)
{
    for (uint8_t& arrow : tutBuildArrows) {
        arrow = uint8_t(value);
    }
    tutCommandSet(TUT_COMMAND_BUILDARROWS, value == 0 ? 1 : 0);
    return 0;
}

int32_t tutBuildArrowsAllOn()
{
    return tutBuildArrowsAll(1);
}

int32_t tutBuildArrowsAllOff()
{
    return tutBuildArrowsAll(0);
}

int32_t tutBuildArrowIsOn(int32_t shipType)
{
    return shipType >= 0 && shipType < TUT_BUILD_ARROW_TYPES ? tutBuildArrows[shipType] : 0;
}

// For each listed type, the ships of the list of that type, summed.
static int32_t tutCountOfTypes(const SelectionList* ships, const char* list)
{
    if (ships == nullptr) {
        return 0;
    }
    TutListReader reader = {list};
    char name[TUT_NAME_BYTES];
    int32_t count = 0;
    while (tutListNext(&reader, name)) {
        const int32_t type = typeShipTypeFromName(name);
        // The type test sits in the loop condition, so an unknown name makes no pass. With two
        // ships of one type and three of another, a list naming both gives 5.
        for (int32_t i = 0; type >= 0 && i < ships->numShips; i++) {
            count += ships->ship[i]->shipType == type ? 1 : 0;
        }
    }
    return count;
}

int32_t tutSelectedCountOfTypes(const char* list)
{
    return tutCountOfTypes(selCurrent, list);
}

int32_t tutShipsInViewOfTypes(const char* list)
{
    return smOpen != 0 ? 0 : tutCountOfTypes(camCmdFocusShips(&camCmdMain), list);
}

int32_t tutBuildCountOfType(const char* shipTypeName)
{
    const int32_t type = typeShipTypeFromName(shipTypeName);
    // A pending of -1 marks the end of the list, so no real entry may carry it; a null list gives
    // 0.
    for (const ShipListEntry* entry = cmShipList; type >= 0 && entry != nullptr && entry->pending != -1; entry++) {
        if (entry->kind == 1 && entry->value == type) {
            return entry->pending;
        }
    }
    return 0;
}

int32_t tutBuildingOfType(const char* shipTypeName)
{
    const int32_t type = typeShipTypeFromName(shipTypeName);
    if (type < 0 || type >= CM_BUILDABLE_TYPES) {
        return 0;
    }
    for (ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        const auto* factory = static_cast<const BuildFactory*>(node->object);
        // The first factory passing all three tests answers, even with a count of 0; later ones
        // are not added.
        if (factory->ship != nullptr && factory->ship->owner == universe.curPlayer &&
            factory->rows[type].statics != nullptr) {
            return factory->rows[type].count;
        }
    }
    return 0;
}

int32_t tutCanBuildType(const char* shipTypeName)
{
    const BuildRow* row = cmFactoryRowGet(typeShipTypeFromName(shipTypeName));
    return row != nullptr && row->selected != 0 ? 1 : 0;
}

// The campaign's in-engine cinematics: the table of the twelve campaign
// cinematics (a file base per player race and a centring flag), the table of
// the short ones (numbered 10 x row + slot, some with a race suffix), the
// scripts' requests through named variables, the start of a cinematic with
// the game input locked, and its end, which reports it to the scripts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/aivar.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "orders/cmd.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "script/nis.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/sp.h"
#include "universe/univ.h"

int32_t spCurrentNis = -1;
int32_t spCurrentNislet = -1;
std::string spNisPlayingName;

namespace {

struct SpNisRow {
    const char* r1;
    const char* r2;
    int32_t centreOnMothership;
};
// Cinematics 1 to 12.
constexpr SpNisRow SP_NIS_TABLE[SP_NIS_COUNT] = {
    {"nis\\n01r1", "nis\\n01r2", 0}, {"nis\\n02", "nis\\n02", 1},       {"nis\\n04", "nis\\n04", 1},
    {"nis\\n03r1", "nis\\n03r2", 1}, {"nis\\n05r1", "nis\\n05r2", 1},   {"nis\\n06", "nis\\n06", 1},
    {"nis\\n07", "nis\\n07", 1},     {"nis\\n08r1a", "nis\\n08r2a", 1}, {"nis\\n09", "nis\\n09", 1},
    {"nis\\n10r1", "nis\\n10r2", 1}, {"nis\\n11r1", "nis\\n11r2", 1},   {"nis\\n12r1", "nis\\n12r2", 1},
};

struct SpNisletSlot {
    const char* base; // null: empty
    int32_t raceVariant;
};
constexpr int32_t SP_NISLET_ROWS = 17;
constexpr int32_t SP_NISLET_SLOTS = 3;
// Rows 0 to 16 (0, 1, 3 and 5 are empty).
constexpr SpNisletSlot SP_NISLET_TABLE[SP_NISLET_ROWS][SP_NISLET_SLOTS] = {
    {},
    {},
    {{"nis\\m02a", 0}},
    {},
    {{"nis\\m03", 0}},
    {},
    {{"nis\\m06a", 0}},
    {{"nis\\m07a", 0}},
    {{"nis\\m08a", 0}},
    {{"nis\\m09a", 0}, {"nis\\m09b", 0}, {"nis\\m06a", 0}},
    {{"nis\\m10a", 0}},
    {{"nis\\m11a", 0}},
    {{"nis\\m12a", 0}, {"nis\\m12b", 1}},
    {{"nis\\m13a", 0}, {nullptr, 0}, {"nis\\m13c", 1}},
    {{"nis\\m15a", 0}, {"nis\\m15b", 0}},
    {{"nis\\m14a", 1}},
    {{"nis\\m16a", 0}, {"nis\\m16a", 0}, {"nis\\m16a", 1}},
};

const SpNisletSlot* spNisletSlot(int32_t nislet)
{
    const int32_t row = nislet / 10;
    const int32_t slot = nislet % 10;
    if (nislet < 0 || row >= SP_NISLET_ROWS || slot >= SP_NISLET_SLOTS || SP_NISLET_TABLE[row][slot].base == nullptr) {
        return nullptr;
    }
    return &SP_NISLET_TABLE[row][slot];
}

// Reads and deletes a request variable; its value, 0 when it does not exist.
int32_t spRequestTake(const char* name)
{
    AIVar* variable = aivarLookupSuffix(name);
    if (variable == nullptr) {
        return 0;
    }
    const int32_t value = variable->value;
    aivarDelete(variable);
    return value;
}

// The object a cinematic is centred on and the keys of its record there:
// the first ship of the scripts' selection "NisCentreShip" (emptied), or
// the first derelict of the type "NisCentreDerelict" names; an instance
// from "NisCentreInstance".  A derelict asked for and not found centres the
// cinematic on nothing.
struct SpNisCentre {
    const UnivObject* object = nullptr;
    int32_t category = -1;
    int32_t type = -1;
    int32_t instance = -1;
    bool derelict = false; // asked for a derelict, found or not
};

SpNisCentre spNisCentreFind()
{
    SpNisCentre centre;
    SelectionBuffer* ships = qivSelectionLookup("NisCentreShip");
    if (qivSelectionCount(ships) > 0) {
        const Ship* ship = ships->list->ship[0];
        centre.object = ship;
        centre.type = ship->shipType;
        qivSelectionEmptyList(ships);
    }
    if (const AIVar* derelict = aivarLookup("NisCentreDerelict")) {
        centre.derelict = true;
        centre.category = NIS_CAT_DERELICT;
        centre.type = derelict->value;
        centre.object = nullptr;
        for (ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
            const auto* found = static_cast<const Derelict*>(node->object);
            if (found->derelictType == derelict->value) {
                centre.object = found;
                break;
            }
        }
    }
    if (const AIVar* instance = aivarLookup("NisCentreInstance")) {
        centre.instance = instance->value;
    }
    return centre;
}

// The heading of an object about the z axis, in radians 0 to 2 pi.
float spNisHeadingAngle(const UnivObject* object)
{
    const float x = object->rotation.m13;
    const float y = object->rotation.m23;
    const float length = std::sqrt(x * x + y * y);
    if (length <= 0.0f) {
        return 0.0f;
    }
    const float angle = std::acos(std::clamp(x / length, -1.0f, 1.0f));
    return y < 0.0f ? 2.0f * 3.14159265358979f - angle : angle;
}

// Places the cinematic so that its record of the centre object falls on the
// object; without a record, turned about z by the start point's heading.
void spNisCentrePlace(const NisHeader* header, int32_t centreOnMothership, Vector3* position, Matrix3* orientation,
                      float angle)
{
    SpNisCentre centre = spNisCentreFind();
    Vector3 recordPosition;
    Matrix3 recordMatrix;
    int32_t found = 0;
    if (centre.object != nullptr) {
        found =
            nisFindObjectPose(&recordPosition, &recordMatrix, header, centre.category, centre.type, centre.instance);
        *position = centre.object->position;
        angle = spNisHeadingAngle(centre.object);
    } else if (centreOnMothership != 0 && !centre.derelict) {
        const PlayerRecord* local = universe.curPlayer != nullptr ? universe.curPlayer : &universe.players[0];
        centre.object = local->mothership;
        // Without a mothership there is nothing to fit the record to.
        found = centre.object != nullptr ? nisFindObjectPose(&recordPosition, &recordMatrix, header, -1, Mothership, -1)
                                         : 0;
    }
    if (found == 0) {
        float sine = 0.0f;
        float cosine = 1.0f;
        mathSinCosOf(angle, &sine, &cosine);
        mat3RotZ(orientation, cosine, sine);
        return;
    }
    Matrix3 inverse;
    mat3TransposeCopy(&recordMatrix, &inverse);
    mat3Multiply(orientation, &centre.object->rotation, &inverse);
    Vector3 offset;
    mat3TransformVec(&offset, orientation, &recordPosition);
    *position = {position->x - offset.x, position->y - offset.y, position->z - offset.z};
}

void spCompleteReport(const char* format, int32_t number)
{
    char name[48];
    std::snprintf(name, sizeof name, format, int(number));
    if (AIVar* variable = aivarNew(name)) {
        aivarWrite(variable, 1);
    }
}

// The opening cinematic leaves the local player a mothership of its own and
// its light interceptors flying in their custom formation.
void spOpeningFleetTakeOver()
{
    PlayerRecord* local = universe.curPlayer != nullptr ? universe.curPlayer : &universe.players[0];
    Ship* mothership = nullptr;
    SelectionList* interceptors = selListAlloc(int32_t(universe.ships.count) + 1);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner != local) {
            continue;
        }
        if (ship->shipType == Mothership && mothership == nullptr) {
            mothership = ship;
        } else if (ship->shipType == LightInterceptor) {
            interceptors->ship[interceptors->numShips++] = ship;
        }
    }
    if (mothership != nullptr) {
        local->mothership = mothership;
    }
    if (interceptors->numShips > 0) {
        formationShips(&universe.orders, interceptors, CUSTOM_FORMATION);
    }
    memRelease(interceptors);
}

} // namespace

bool spNisSelect(std::string* nisName, std::string* scriptName, int32_t* centre, int32_t nis)
{
    if (nis < 1 || nis > SP_NIS_COUNT) {
        return false;
    }
    const SpNisRow& row = SP_NIS_TABLE[nis - 1];
    const std::string base = universe.players[0].race == R1 ? row.r1 : row.r2;
    spCurrentNis = nis;
    *nisName = base + ".nis";
    *scriptName = base + ".script";
    *centre = row.centreOnMothership;
    spNisPlayingName = *nisName;
    return true;
}

bool spNisletSelect(std::string* nisName, std::string* scriptName, int32_t nislet)
{
    const SpNisletSlot* slot = spNisletSlot(nislet);
    if (slot == nullptr) {
        return false;
    }
    std::string base = slot->base;
    if (slot->raceVariant != 0) {
        const PlayerRecord* current = universe.curPlayer != nullptr ? universe.curPlayer : &universe.players[0];
        base += current->race == R1 ? "r1" : "r2";
    }
    spCurrentNislet = nislet;
    *nisName = base + ".nis";
    *scriptName = base + ".script";
    spNisPlayingName = *nisName;
    return true;
}

void spNisPlay(const std::string& nisName, const std::string& scriptName, int32_t centre, const float point[4])
{
    CALL_TRACE();
    Vector3 position = {point[0], point[1], point[2]};
    spCinematicInputLock(SP_LOCK_CURSOR | SP_LOCK_INTERFACE | SP_LOCK_SELECTION);
    if (fileCheckExists(nisName.c_str(), 0) == 0) {
        debugPrintf("\n%s: the cinematic is not in the data; it is skipped", nisName.c_str());
        spNisFinished();
        return;
    }
    nisEndCallback = spNisFinished;
    nisCurrentHeader = nisLoad(nisName.c_str(), scriptName.c_str());
    Matrix3 orientation;
    spNisCentrePlace(nisCurrentHeader, centre, &position, &orientation, point[3] * (3.14159265358979f / 180.0f));
    nisCurrentPlaying = nisStart(nisCurrentHeader, &position, &orientation);
    nisTaskContinueRequest();
}

void spNisStartAtPlayer(int32_t nis)
{
    std::string nisName;
    std::string scriptName;
    int32_t centre = 0;
    if (!spNisSelect(&nisName, &scriptName, &centre, nis)) {
        return;
    }
    float point[4];
    spStartPointGet(point);
    spNisPlay(nisName, scriptName, centre, point);
}

void spNisRequestsStep()
{
    float point[4];
    std::string nisName;
    std::string scriptName;
    int32_t centre = 0;
    const int32_t nis = spRequestTake("PlayNis");
    if (nis != 0 && spNisSelect(&nisName, &scriptName, &centre, nis)) {
        spStartPointGet(point);
        spNisPlay(nisName, scriptName, centre, point);
    }
    const int32_t nislet = spRequestTake("PlayNislet");
    if (nislet != 0 && spNisletSelect(&nisName, &scriptName, nislet)) {
        spStartPointGet(point);
        spNisPlay(nisName, scriptName, 0, point);
    }
    nisTaskRequestsApply();
}

void spNisFinished()
{
    CALL_TRACE();
    const bool opening = spCurrentNis == SP_NIS_OPENING && spCurrentNislet == -1;
    if (opening) {
        spOpeningFleetTakeOver();
    }
    spLevelMusicStart();
    if (spCurrentNislet != -1) {
        spCompleteReport("Nislet%dComplete", spCurrentNislet);
    } else if (spCurrentNis != -1) {
        spCompleteReport("Nis%dComplete", spCurrentNis);
    }
    spGameInputUnlock();
    if (opening) {
        qivAutosave(1, langStrings[strSaveSinglePlayerLevel1]);
    }
    spNisPlayingName.clear();
    spCurrentNis = -1;
    spCurrentNislet = -1;
}

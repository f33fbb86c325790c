// Salvage corvettes: stand-in until the module is built.
#include "shiptypes/salcap.h"

#include "core/calllog.h"
#include "orders/cmd.h"
#include "shiptypes/shiptypeops.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

void salCapTargetFlagClear(Ship*)
{
    STANDIN();
}

void salCapTargetDrop(Ship*)
{
    STANDIN();
}

void salCapOrderChanged(SelectionList*, uint16_t, Ship*, SelectionList*)
{
    STANDIN();
}

const SalCapData* salCapDataGet(const Ship* ship)
{
    STANDIN(CALL_LOG_QUIET);
    if ((ship->flags2 & SHIP2_Salvager) == 0 || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(SalCapData))) {
        return nullptr;
    }
    return reinterpret_cast<const SalCapData*>(ship->typeData);
}

UnivObject* salCapTargetGet(const Ship* ship)
{
    STANDIN(CALL_LOG_QUIET);
    const SalCapData* data = salCapDataGet(ship);
    return data != nullptr ? data->prize : nullptr;
}

void salCapForgetShipEntry(Ship* ship, UnivObject* departing)
{
    STANDIN(CALL_LOG_QUIET);
    const auto* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.forgetShip != nullptr) {
        statics->custshipheader.forgetShip(ship, departing);
    }
}

float salCapTowSpeedGet(const Ship* ship)
{
    STANDIN(CALL_LOG_QUIET);
    return ship->statics->maxvelocity;
}

void salCapPrizeConvert(UnivObject*, Ship*)
{
    STANDIN();
}

int32_t salCapHostReceiveStep(Ship*, int32_t*, UnivObject*, int32_t*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

int32_t salCapPrizeNeedsBig(const Ship*, const UnivObject* prize)
{
    STANDIN(CALL_LOG_QUIET);
    if (prize->objtype != OBJ_ShipType) {
        return 1;
    }
    const auto* ship = static_cast<const Ship*>(prize);
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    return shipClass == CLASS_HeavyCruiser || shipClass == CLASS_Carrier || shipClass == CLASS_Destroyer ||
                   shipClass == CLASS_Frigate || ship->shipType == CryoTray
               ? 1
               : 0;
}

void salCapTechnologyReturnClear()
{
    STANDIN();
}

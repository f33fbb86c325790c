// The sensors map's legend of the tactical overlay: a row per kind of ping
// seen within the linger time, then the ship classes the game view's
// tactical icons marked for the first player in their last pass.
#include <cstdint>

#include "core/lang.h"
#include "core/tweakfiles.h"
#include "ingame/ping.h"
#include "ingame/pinglocal.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "shiptypes/proximitysensor.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"

namespace {

constexpr uint32_t PING_LEGEND_TEXT = 0xFFFF4040u;
constexpr int32_t PING_LEGEND_SEGMENTS = 12;
// Far enough back that the age in pingLegendDraw exceeds any ordinary linger time, so a kind not
// yet seen gets no row without needing a separate flag.
constexpr float PING_LEGEND_NEVER = -1e21f;
constexpr float PING_LEGEND_PI = 3.14159265358979f;

struct PingLegendRow {
    int32_t label;
    uint32_t kind;
    float lastSeen;
};
// Rows are drawn in this order. lastSeen is kept between draws, so a row outlasts its last ping by
// the linger time.
PingLegendRow pingLegend[] = {
    {strPingTO0, PING_PROXIMITY, PING_LEGEND_NEVER}, {strPingTO1, PING_NEW_SHIP, PING_LEGEND_NEVER},
    {strPingTO2, PING_ANOMALY, PING_LEGEND_NEVER},   {strPingTO3, PING_BATTLE, PING_LEGEND_NEVER},
    {strPingTO4, PING_HYPERSPACE, PING_LEGEND_NEVER},
};

// The proximity sensors ping in the colour of their ship type (white until
// the type is loaded).
uint32_t pingProximityColour()
{
    const ShipStatics* statics = univShipStaticsIfLoaded(ProximitySensor, R1);
    const auto* sensor = statics != nullptr ? static_cast<const ProximitySensorStatics*>(statics->typeStaticData)
                                            : nullptr;
    return sensor != nullptr ? sensor->blipColor : 0xFFFFFFFFu;
}

uint32_t pingLegendColour(uint32_t kind)
{
    switch (kind) {
    case PING_PROXIMITY: return pingProximityColour();
    case PING_NEW_SHIP: return pingTweaks.newShip.colour;
    case PING_ANOMALY: return pingTweaks.anomaly.colour;
    case PING_BATTLE: return pingTweaks.battle.colour;
    // The hyperspace row takes its colour here.
    default: return TW_OV_PING_COLOUR_OUT;
    }
}

} // namespace

// A stamp later than universe.time gives a negative age in pingLegendDraw and keeps its row up
// until the clock catches up, so the stamps must be cleared when the clock starts over.
void pingTimesReset()
{
    for (PingLegendRow& row : pingLegend) {
        row.lastSeen = PING_LEGEND_NEVER;
    }
}

void pingLegendDraw(const PrimRect* rect, uint32_t kindsPresent)
{
    const FontHandle kept = glfontSelect(selFonts[2]);
    const float h = float(glfontHeight());
    const float left = float(rect->x0);
    const int32_t x = rect->x0 + int32_t(2.5f * h);
    float y = float(rect->y0) + h;
    for (PingLegendRow& row : pingLegend) {
        // Stamped before the age test, so a kind present in this draw has age 0.
        if ((kindsPresent & row.kind) != 0) {
            row.lastSeen = universe.time;
        }
        if (universe.time - row.lastSeen > pingTweaks.lingerTime) {
            continue;
        }
        // Everything scales with the font height: with h = 16 the circle is centred 24 pixels from
        // the left with radius 8, spanning 16 to 32, and the text starts at 40.
        const PrimOval mark = {int32_t(left + 1.5f * h), int32_t(y + h / 2.0f), int32_t(h / 2.0f), int32_t(h / 2.0f)};
        primArcFrame2D(&mark, 0.0f, 2.0f * PING_LEGEND_PI, 1, PING_LEGEND_SEGMENTS, pingLegendColour(row.kind));
        glfontPrint(x, int32_t(y), PING_LEGEND_TEXT, langStrings[row.label]);
        // Only drawn rows move y on, so skipped kinds leave no gap.
        y += h + 1.0f;
    }
    for (int32_t shipClass = 0; shipClass < TO_SHIP_CLASSES; ++shipClass) {
        if (toClassPresence[shipClass][0] == 0) {
            continue;
        }
        glfontPrint(x, int32_t(y + h / 4.0f), PING_LEGEND_TEXT, typeClassNiceName(shipClass));
        toClassOutlineDraw(shipClass, left + 1.5f * h + 0.325f, y + h / 2.0f + 0.325f, h, PING_LEGEND_TEXT);
        y += h + 1.0f;
    }
    // The font selection outlives this call, so the caller's font goes back.
    glfontSelect(kept);
}

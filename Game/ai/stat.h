// Fight statistics: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// Nonzero while fight statistics are gathered (a test mode in which nobody is
// eliminated); input demos record it.
extern int32_t statsGathering;
// The tunables of "GatherStatsFor.script".
extern const TweakEntry statTweakTable[];

// Reads the fight statistics.
void statLoad();

struct ShipStatics;
struct SelectionList;
// A ship type's overall strength (0 until the table is read).
float statRowKillSum(const ShipStatics* statics);
// The share of the time the attackers need to destroy all of the targets.
float statFractionNeeded(const SelectionList* attackers, const SelectionList* targets);
// The overkill factor of the ship counts the statistics answer.
void statSetOverkillFactor(float factor);

// The traders' answer to a player who fires on them, as the missions they
// visit play it: the traders strike at the fleet by the player's mothership.
#pragma once

// --- the traders' strike ------------------------------------------------------

// The current team attacks the player's ships in "MothershipSphere"
// (gathered in "PlayerFleet"): into "TraderTargets" the destroyers, else the
// frigates, else the mothership, else all of them.
void missionTradersStrike();
// The strike goes on: targets are left and the "Traders" team attacks.
bool missionTradersStriking();

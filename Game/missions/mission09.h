// Mission 9 inside: what its files share.  The mission init and watch with
// the texts (mission09), fleet intelligence's hub and briefings
// (mission09flow), its story sequences (mission09story), the alien vessel
// with the ships it has seized (mission09ghost) and the traders
// (mission09traders).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "missions/missions.h"

bool mission09LineEnded();
void mission09Objective(const char* name, const MissionText& text, const MissionText& popup);

// The mission's texts.
extern const MissionText mission09InvestigateText;
extern const MissionText mission09InvestigatePopup;
extern const MissionText mission09DestroyText;
extern const MissionText mission09SalvageText;
extern const MissionText mission09HyperspaceText;
extern const MissionText mission09TraderGreeting;
extern const MissionText mission09TraderThanks;

// "MissionFlow" on "DummyTeam": its machine functions, its hub "Done", and
// the sequences the hub starts (mission09story).
void mission09FlowInit();
void mission09FlowWatch();
void mission09EnterDone();
void mission09EnterAlmostDone();
void mission09EnterDangerClose();
void mission09EnterMissileDestroyer();
void mission09EnterControlField();
void mission09EnterMajorFluctuations();
void mission09EnterFieldReleased();
void mission09EnterItsOld();
void mission09EnterSendACrew();
void mission09EnterNisLet();
void mission09EnterFirstWarning();
void mission09EnterYoureMeat();
void mission09EnterItsOver();
// "GhostShip", "UsurpedShips" and "Traders".
void mission09GhostInit();
void mission09GhostWatch();
void mission09UsurpedInit();
void mission09UsurpedWatch();
void mission09TradersInit();
void mission09TradersWatch();

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission09FlowWatches(int32_t* count);
const AitWatchFn* mission09StoryWatches(int32_t* count);
const AitWatchFn* mission09GhostWatches(int32_t* count);
const AitWatchFn* mission09TraderWatches(int32_t* count);

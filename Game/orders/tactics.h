// Tactics: the bonuses that evasive, neutral and aggressive tactics give
// fighters and corvettes, indexed [row][tactics].  Set by "Tactics.script";
// neutral (1.0) until it is read.  The rest of the module is a stand-in until
// it is built; its calls are only logged.
#pragma once

enum { Tactics_Fighter, Tactics_Corvette };
constexpr int TACTICS_BONUS_ROWS = 2;
constexpr int TACTICS_COUNT = 3;

extern float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];

void tacticsStartup();
// Per-tick tactics retreat check.
void tacticsRetreatCheck();


struct Ship;
struct GroupOrder;
struct SelectionList;
struct LinkedList;

// Ships under attack that get a move, hyperspace or dock order are recorded as retreating.
void tacticsMoveAwayRecord(LinkedList* orders, SelectionList* ships);
// Drops the retreat records of an order that is deleted or changes type.
void tacticsOrderRetreatsRemove(GroupOrder* order);
// Takes ships that get a new order out of the attack memory.
void tacticsAttackMemoryRemove(SelectionList* ships);
// The ship's effective top speed; until tactics are built, its statics' maxvelocity.
float tacticsMaxVelocityGet(const Ship* ship);

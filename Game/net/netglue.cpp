// The game description.
#include "net/netglue.h"

GameDescription gameDescription = [] {
    GameDescription description = {};
    description.flag = 0x562A;
    description.aiplayerDifficultyLevel = 50;
    description.aiplayerBigotry = 50;
    return description;
}();

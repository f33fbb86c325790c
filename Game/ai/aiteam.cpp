// Computer-player teams: stand-in until the module is built.
#include "ai/aiteam.h"

#include <cstring>

#include "core/calllog.h"

namespace {
constexpr int32_t AIT_POOL = 32;
AITeam aitPool[AIT_POOL];
int32_t aitPoolUsed;
} // namespace

AITeam* aitNewTeam(int32_t teamType)
{
    STANDIN();
    if (aitPoolUsed >= AIT_POOL) {
        return nullptr;
    }
    AITeam* team = &aitPool[aitPoolUsed++];
    *team = {};
    team->teamType = teamType;
    return team;
}

void aitInsertShip(AITeam* team, Ship*)
{
    STANDIN();
    ++team->numShips;
    --team->expectedShips;
}

AITeam* aitScriptTeamFind(const char* name)
{
    STANDIN(CALL_LOG_QUIET);
    for (int32_t index = 0; index < aitPoolUsed; ++index) {
        if (aitPool[index].teamType == AIT_SCRIPT_TEAM &&
            std::strncmp(aitPool[index].name, name, AIT_NAME_LENGTH) == 0) {
            return &aitPool[index];
        }
    }
    return nullptr;
}

void aitTeamsReset()
{
    STANDIN(CALL_LOG_QUIET);
    aitPoolUsed = 0;
}

// The test universe with player 1's computer player as the current one, and
// the script runtime emptied before and after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "../support/test_universe.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "script/qiv.h"
#include "universe/univ.h"
#include "universe/univtick.h"

class QivFixture : public TestUniverseFixture {
protected:
    AIPlayer* computer = nullptr;
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        aiCurrentPlayer = nullptr;
        computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
        universe.players[1].aiPlayer = computer;
        aiCurrentPlayer = computer;
        qivReset();
    }
    void TearDown() override
    {
        qivReset();
        aiplayerDelete(computer);
        universe.players[1].aiPlayer = nullptr;
        aiCurrentPlayer = nullptr;
        TestUniverseFixture::TearDown();
    }
    static void qivReset()
    {
        qivMissionCleanup();
        qivLevelName[0] = '\0';
        qivLevelWatch = nullptr;
        qivResetRunState();
        univPausedByScript = 0;
        qivScope = QIV_SCOPE_LEVEL;
        qivScopeName[0] = '\0';
        qivMissionWord = 0;
    }
    // A new script team of the computer player under that name.
    static AITeam* scriptTeam(const char* name)
    {
        AITeam* team = aitNewTeam(SCRIPT_TEAM);
        std::snprintf(team->teamName, sizeof team->teamName, "%s", name);
        return team;
    }
    // The named selection holding those ships of the test universe.
    SelectionBuffer* named(const char* name, std::initializer_list<int> ships)
    {
        SelectionBuffer* buffer = qivSelectionByName(name);
        qivSelectionEmptyList(buffer);
        for (int index : ships) {
            selBufferAppend(buffer, contents.ships[size_t(index)]);
        }
        return buffer;
    }
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
    // Script code of that scope runs as the generated functions do.
    static void inScope(int32_t scope, const char* name)
    {
        qivScope = scope;
        std::snprintf(qivScopeName, sizeof qivScopeName, "%s", name);
    }
};

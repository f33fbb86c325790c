// A fixture holding the test universe with a computer player of advanced
// level for player 1, current for the computer-player code, and the named
// variables of a new game.
#pragma once
#include "test_universe.h"

struct AIPlayer;

class ComputerPlayerFixture : public TestUniverseFixture {
protected:
    AIPlayer* computer = nullptr;
    void SetUp() override;
    void TearDown() override;
    Ship* ship(int index) { return contents.ships[size_t(index)]; }
};

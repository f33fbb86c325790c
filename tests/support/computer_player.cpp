// The computer-player fixture.
#include "computer_player.h"

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "universe/univ.h"

void ComputerPlayerFixture::SetUp()
{
    TestUniverseFixture::SetUp();
    aivarInitAll();
    aiCurrentPlayer = nullptr;
    computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
    universe.players[1].aiPlayer = computer;
    aiCurrentPlayer = computer;
}

// Undoes SetUp in reverse: the computer player is deleted while the variables and the universe it
// was made with still exist, and the base fixture goes last.
void ComputerPlayerFixture::TearDown()
{
    aiplayerDelete(computer);
    universe.players[1].aiPlayer = nullptr;
    aiCurrentPlayer = nullptr;
    aivarFreeAll();
    TestUniverseFixture::TearDown();
}

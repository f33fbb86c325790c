// The buttons and the game's name on the waiting screens (Captain_Wait,
// Player_Wait).
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "render/glfont.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/region.h"

#include <mutex>

namespace {

// Serves the waiting screens: it draws the game's name and handles the buttons that view the
// options, change them or leave the game. The button handlers ignore the calls made while a
// control is created or deleted. What they read from the shared description is copied out under
// its mutex.
constexpr ColorRGBA MG_CURRENT_GAME_COLOR = colorRGBA(20, 200, 20);

bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

} // namespace

void mgGameNameNarrow(char* out, size_t capacity)
{
    std::lock_guard lock(netglueDescriptionMutex);
    size_t i = 0;
    // Capacity must be at least 1, for the terminating zero. A character above 0xFF becomes a
    // question mark: 0x00E9 is kept as one byte, 0x0153 is not.
    for (; i + 1 < capacity && i < NETGLUE_GAME_NAME_CHARS && gameDescription.gameName[i] != 0; ++i) {
        const uint16_t c = gameDescription.gameName[i];
        out[i] = c <= 0xFF ? char(c) : '?';
    }
    out[i] = '\0';
}

void MG_CurrentGame(FibAtom*, Region* region)
{
    char name[NETGLUE_GAME_NAME_CHARS + 1];
    mgGameNameNarrow(name, sizeof name);
    const MgFontSelection font(MG_FONT_CURRENT_GAME);
    glfontPrint(region->x0, region->y0, MG_CURRENT_GAME_COLOR, name);
}

void MG_ViewDetails(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgShowScreen(MG_BASIC_OPTIONS_VIEW, MG_MODE_REPLACE);
    }
}

void MG_SetupGame(const char*, FibAtom* atom)
{
    if (!pressed(atom) || !netIsCaptainBeforeStart) {
        return;
    }
    {
        std::lock_guard lock(netglueDescriptionMutex);
        mgSetupCopy.description = gameDescription;
    }
    // The copy is completed before the change screen is shown.
    mgSetupCopy.scenario = spCurrentSelected;
    mgSetupCopy.valid = true;
    mgShowScreen(MG_BASIC_OPTIONS_CHANGE, MG_MODE_REPLACE);
}

void MG_LeaveGame(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    netglueChatLimit = 0;
    if (netIsCaptainBeforeStart) {
        netglueCaptainLeave(0);
    } else {
        netglueLeaveGame(0);
    }
    // Cleared only now, because the choice of leave call above depends on it.
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    mgShowScreen(mgLanMode ? MG_LCHANNEL_CHAT : MG_CHANNEL_CHAT, MG_MODE_REPLACE);
}

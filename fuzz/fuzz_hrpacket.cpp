// Loading-screen packets as another machine sends them: the first byte picks
// the reader (bit 0: the chat reader, else the progress reader) and whether
// a network game runs (bit 1) and the loading screen's chat takes the lines
// (bit 2); the rest is one packet.  Whatever arrives, the players' records
// and the chat lines stay in range.
#include <cstddef>
#include <cstdint>

#include "net/net.h"
#include "ui/hr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t mode = data[0];
    netMultiplayerGame = (mode & 2) != 0;
    netPlayerCount = 8;
    hrLoadingScreenActive = (mode & 4) != 0;
    if (mode & 1) {
        hrChatReceive(data + 1, uint32_t(size - 1));
    } else {
        hrProgressReceive(data + 1, uint32_t(size - 1));
    }
    for (int32_t player = 0; player < HR_PLAYERS; ++player) {
        const float progress = hrPlayerProgress(player);
        if (!(progress >= 0.0f)) {
            __builtin_trap();
        }
    }
    for (int32_t line = 0; line < HR_CHAT_LINES; ++line) {
        if (hrChatLinePlayer(line) < 0 || hrChatLinePlayer(line) >= HR_PLAYERS) {
            __builtin_trap();
        }
    }
    hrLoadingScreenActive = 0;
    netMultiplayerGame = 0;
    return 0;
}

// Lag indicators: the round-trip probe and the two icons.
#include "net/lag.h"

#include <atomic>
#include <cstring>

#include "core/calllog.h"
#include "core/file.h"
#include "core/task.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "render/lif.h"
#include "ui/fer.h"

int32_t PRINTLAG_IFGREATERTHAN = 10;
int32_t PRINTLAG_MINFRAMES = 20;

namespace {

constexpr char SLOW_COMPUTER_ICON[] = "FeMan\\LagIcon\\SlowComputerIcon.lif";
constexpr char SLOW_INTERNET_ICON[] = "FeMan\\LagIcon\\SlowInternetIcon.lif";
constexpr int32_t ICON_X = 10;
constexpr int32_t SLOW_COMPUTER_Y = 10;
constexpr int32_t SLOW_INTERNET_Y = 43;

// Per program: whether each icon's file exists (0 not looked for yet).
int32_t lagSlowComputerFound, lagSlowInternetFound;
// Per game: written on the glue's thread, read by the overlay.
std::atomic<float> lagLastRoundTrip{0.0f};

// The icon with its top-left corner at (x, y); a data set without it draws
// nothing (looked for once).
void lagIconDraw(const char* name, int32_t x, int32_t y, int32_t* found)
{
    if (*found == 0) {
        *found = fileCheckExists(name, 0) != 0 ? 1 : -1;
    }
    if (*found < 0) {
        return;
    }
    const LifHeader* image = ferImageByName(name, FER_LOAD_FLIP, 0);
    if (image != nullptr) {
        ferDraw(x, y + image->height, image);
    }
}

} // namespace

void lagProbeSend()
{
    if (netcmdIsCaptain() || netCaptainIndex < 0) {
        return;
    }
    uint8_t packet[NETCMD_LAG_PROBE_SIZE] = {};
    NetPacketHeader header{};
    header.type = NETCMD_PKT_LAG_PROBE;
    header.sender = uint16_t(netMyPlayerIndex);
    netcmdHeaderWrite(packet, header);
    const float now = taskGameTime;
    uint32_t bits;
    std::memcpy(&bits, &now, 4);
    netcmdWrite32(packet + NETCMD_HEADER_SIZE, bits);
    netcmdSendToPlayer(netCaptainIndex, packet, sizeof packet);
}

void lagProbeReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer)
{
    if (size < NETCMD_LAG_PROBE_SIZE) {
        return;
    }
    const int32_t sender = netcmdRead16(packet + 2);
    if (netcmdIsCaptain()) {
        const bool fromSender = connectionPlayer < 0 || connectionPlayer == sender;
        if (fromSender && sender != netMyPlayerIndex && sender < netPlayerCount) {
            netcmdSendToPlayer(sender, packet, NETCMD_LAG_PROBE_SIZE);
        }
        return;
    }
    // Only this machine's own probe, as the captain sends it back.
    if (sender != netMyPlayerIndex || (connectionPlayer >= 0 && connectionPlayer != netCaptainIndex)) {
        return;
    }
    const uint32_t bits = netcmdRead32(packet + NETCMD_HEADER_SIZE);
    float sent;
    std::memcpy(&sent, &bits, 4);
    lagLastRoundTrip.store(taskGameTime - sent);
}

float lagRoundTrip()
{
    return lagLastRoundTrip.load();
}

bool lagSlowInternet()
{
    return lagLastRoundTrip.load() > LAG_SLOW_INTERNET_SECONDS;
}

void lagReset()
{
    lagLastRoundTrip.store(0.0f);
}

void lagDrawSlowComputerIcon()
{
    CALL_TRACE();
    lagIconDraw(SLOW_COMPUTER_ICON, ICON_X, SLOW_COMPUTER_Y, &lagSlowComputerFound);
}

void lagDrawSlowInternetIcon()
{
    if (lagSlowInternet()) {
        CALL_TRACE();
        lagIconDraw(SLOW_INTERNET_ICON, ICON_X, SLOW_INTERNET_Y, &lagSlowInternetFound);
    }
}

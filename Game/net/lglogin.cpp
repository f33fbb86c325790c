// The LAN lobby's login screen (LLAN_Login): the protocol choice and its
// label, and entering the lobby, which starts the glue for the LAN.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/region.h"

#include <cstdio>
#include <cstring>

namespace {

// Handles the login screen's atoms: the radio buttons set mgLanProtocol, and the launch button
// copies it to netUseTcpIp, checks the name, starts the LAN glue and opens the chat screen. The
// label reads netUseTcpIp, so a newly picked protocol shows there only after a launch.
constexpr ColorRGBA LG_PROTOCOL_COLOR = colorRGBA(255, 200, 0);
constexpr size_t LG_NAME_LEAST = 2;

// Atom callbacks also run while an atom is created or deleted; neither counts as a press.
bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

} // namespace

void LG_LanProtocalButton(const char* name, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, mgLanProtocol);
    } else if (pressed(atom)) {
        mgLanProtocol = atom->value;
    }
}

void LG_Protocal(FibAtom*, Region* region)
{
    const char* label = langStrings[netUseTcpIp ? strProtocalTCPIPLAN : strProtocalIPXLAN];
    const MgFontSelection font(MG_FONT_LAN_PROTOCOL);
    // Right-aligned: with x1 at 400 and a label 90 wide, printing starts at 310. The width depends
    // on the font selected above.
    glfontPrint(region->x1 - glfontWidth(label), region->y0, LG_PROTOCOL_COLOR, label);
}

void LG_LaunchLAN(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    mgLanMode = 1;
    netUseTcpIp = mgLanProtocol;
    gameDescription.numComputers = 0;
    char name[sizeof PlayerName];
    mgTextCopy(name, sizeof name, mgEntryText("LG_NameEntry"));
    if (std::strlen(name) < LG_NAME_LEAST) {
        lgMessageShow(name, langStrings[strMustBeAtLeast2Chars]);
        return;
    }
    // The chosen protocol is tried first, then the other: if 1 fails, 0 is tried, and the value
    // that worked stays in netUseTcpIp.
    if (!boreaStartup(1, netUseTcpIp)) {
        netUseTcpIp = netUseTcpIp ? 0 : 1;
        if (!boreaStartup(1, netUseTcpIp)) {
            mgSetMessageTexts(langStrings[strNoLanIPXorTCPIP], nullptr);
            mgShowScreen(MG_MESSAGE_BOX, MG_MODE_POPUP);
            mgLanMode = 0;
            netUseTcpIp = 1;
            return;
        }
    }
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    // PlayerName changes only once the glue has started, so a refused launch leaves it as it was.
    mgTextCopy(PlayerName, sizeof PlayerName, name);
    lgSessionBegin(MG_LCHANNEL_CHAT);
}

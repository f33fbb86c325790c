// The lobbies' screen switcher and their two-line message box.
#include "core/debug.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "ui/uiclist.h"

// Tracks which lobby screen is showing, and which came before it, alongside the front end's own
// screen stack. mgShowScreen is where both numbers change: it unwinds the stack as the mode asks,
// opens the new screen by name and remembers the one it left. The message box keeps its texts in
// two static buffers, filled before it opens and read each time it is drawn.
int32_t mgCurrentScreen = -1;
int32_t mgPreviousScreen = -1;
char mgMessageText1[MG_MESSAGE_BYTES];
char mgMessageText2[MG_MESSAGE_BYTES];

// The screens by number, as the screen files name them; null: not valid.
static const char* const mgScreenNames[MG_SCREEN_COUNT] = {
    "Connection_Method",
    "Internet_Login",
    "Password_Change",
    "LAN_Login",
    "Connecting",
    "New_Account",
    "Channel_Chat",
    "Available_Channels",
    "Player_Options",
    "Create_Channel",
    "Available_Games",
    "Player_Wait",
    "Captain_Wait",
    "Basic_Options",
    "Advanced_Options",
    "Resource_Options",
    "Basic_Options_Change",
    "Advanced_Options_Change",
    "Resource_Options_Change",
    "Basic_Options_View",
    "Advanced_Options_View",
    "Resource_Options_View",
    "Skirmish_Basic",
    "Skirmish_Advanced",
    "Skirmish_Resource",
    "Game_Password",
    "Room_Password",
    "Quit_QOR",
    "Message_Box",
    "Download_Patch",
    "Downloading_Patch",
    "LLAN_Login",
    "LChannel_Chat",
    "Player_Options",
    "LAvailable_Games",
    "LPlayer_Wait",
    "LCaptain_Wait",
    nullptr,
    nullptr,
    nullptr,
    "LQuit_QOR",
    "LMessage_Box",
    "LGame_Password",
    "ChooseServer",
};

// The number is the position in the table, so a name added in the middle would shift all later
// screens. An empty slot and a number out of range both give null.
const char* mgScreenName(int32_t screen)
{
    return screen >= 0 && screen < MG_SCREEN_COUNT ? mgScreenNames[screen] : nullptr;
}

// A screen of -1 opens nothing, which is how a pop-up is closed. From screen A, pop-up B leaves
// current B and previous A; closing it with -1 gives current A and previous B.
void mgShowScreen(int32_t screen, int32_t mode)
{
    if (screen != -1 && mgScreenName(screen) == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "Unknown MultiplayerGame screen to display");
    }
    // Saved first because the branches below change mgCurrentScreen before it is stored as the
    // previous screen.
    const int32_t entered = mgCurrentScreen;
    if (mode == MG_MODE_CLOSE_TOP) {
        if (feStackTop > 0) {
            feCurrentScreenDelete();
        }
        mgCurrentScreen = mgPreviousScreen;
    } else if (mode != MG_MODE_POPUP) {
        // Stops at stack position 0, so whatever lies at the bottom stays open.
        while (feStackTop > 0) {
            feCurrentScreenDelete();
        }
        mgCurrentScreen = -1;
    }
    if (screen != -1) {
        feScreenOpen(mrGameRegion, mgScreenName(screen));
        mgCurrentScreen = screen;
    }
    mgPreviousScreen = entered;
}

void mgSetMessageTexts(const char* first, const char* second)
{
    mgTextCopy(mgMessageText1, sizeof mgMessageText1, first);
    mgTextCopy(mgMessageText2, sizeof mgMessageText2, second);
}

void mgShowMessageBox(const char* first, const char* second)
{
    mgSetMessageTexts(first, second);
    // If the screen files hold no such box, the texts are stored but nothing opens.
    if (feScreenLookup(mgScreenNames[MG_MESSAGE_BOX]) != nullptr) {
        feScreenOpen(mrGameRegion, mgScreenNames[MG_MESSAGE_BOX]);
    }
}

// Text 1 centred at a quarter of the font height below the box's top, text 2
// (when there is one) a line lower.
void MG_DrawMessageBox(FibAtom*, Region* region)
{
    const MgFontSelection font(MG_FONT_MESSAGE_BOX);
    // Rounded down to an even number: a height of 15 becomes 14, which puts text 1 at 3 below the
    // top and text 2 at 17.
    const int32_t height = glfontHeight() & ~1;
    const int32_t width = region->x1 - region->x0;
    int32_t y = region->y0 + height / 4;
    for (const char* text : {mgMessageText1, mgMessageText2}) {
        if (text[0] != '\0') {
            glfontPrint(region->x0 + (width - glfontWidth(text)) / 2, y, mgMessageBoxColor, text);
        }
        // Advances for an empty text as well, so text 2 keeps its place when text 1 is missing.
        y += height;
    }
}

// Closes the pop-up: the message box, a password prompt or the quit prompt.
void MG_MessageOk(const char*, FibAtom* atom)
{
    // The callback also runs while the screen is created and deleted; without this test the pop-up
    // would close itself as it opened.
    if ((atom->status & (FAS_CREATING | FAS_DELETING)) == 0) {
        mgShowScreen(-1, MG_MODE_CLOSE_TOP);
    }
}

// Sets up a list without a heading or selectable rows. Returns null if the atom has no list
// control, so callers must check.
UicListWindow* mgListWindowConfigure(FibAtom* atom, MgFont font, UicListItemDrawFn draw)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (list != nullptr) {
        uicListConfigure(list, nullptr, nullptr, 0, draw, mgFontHeight(font), 0);
    }
    return list;
}

UicListWindow* mgHeadedListConfigure(FibAtom* atom, MgFont headingFont, UicListTitleDrawFn headingDraw,
                                     UicListTitleClickFn headingClick, MgFont rowFont, UicListItemDrawFn rowDraw)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (list != nullptr) {
        uicListConfigure(list, headingDraw, headingClick, mgFontHeight(headingFont), rowDraw, mgFontHeight(rowFont),
                         UIC_LIST_SELECTABLE);
    }
    return list;
}

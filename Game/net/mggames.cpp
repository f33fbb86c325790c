// The Available_Games screen: the game list's window, joining a game (with
// the password prompt of a protected one) and the way to creating one.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <cstring>

namespace {

// Per session: the sort of Available_Games and the game whose password is
// being asked for.
MgGameSort gameSort;
// A full copy of the listing, not a pointer into mgGameList, so the entry may change or be freed
// while the prompt is up.
GameListing pendingGame;
// True from the moment the prompt is shown until the right password or Back. While it is false,
// passwordGiven ignores whatever is typed.
bool pendingHeld;

// An atom's function is also called when the atom is created and deleted. Only a call with neither
// bit set counts as a press.
bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

// A list draws in whatever font is current: the rows choose theirs.
void headingDraw(PrimRect* rect)
{
    const MgFontSelection font(MG_FONT_GAME_LIST_TITLE);
    mgGameHeadingDraw(rect, gameSort, true);
}

// Turns a click in the heading into a sort. The window is tested because gameSort must change
// together with the list it describes.
void headingClick(Region* list, int32_t mouseX)
{
    // Takes off the list's left edge, its inset and the one blank that the heading is drawn after,
    // which leaves an x measured as in columnsOf. A result of 160, for example, lies in the ping
    // column, which starts at 150.
    const int32_t column = mgGameColumnAt(mouseX - list->x0 - uicListInset - glfontWidth(" "), true);
    if (column >= 0 && mgGameWindow != nullptr) {
        mgGameListSort(mgGameWindow, &gameSort, column);
    }
}

void rowDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_LIST_OF_GAMES);
    // userData holds the MgGameEntry pointer that mgGameItemInsert stored as an integer.
    mgGameRowDraw(rect, *reinterpret_cast<const MgGameEntry*>(item->userData), item == mgGameWindow->highlighted,
                  true);
}

// The common path of the Join button and of a double click in the list. The highlighted row's
// listing goes through mgJoinCheck, and the verdict decides between a message, the password prompt
// and joining at once.
void selectedJoin()
{
    if (mgGameWindow == nullptr || mgGameWindow->highlighted == nullptr) {
        return;
    }
    const GameListing& listing = reinterpret_cast<const MgGameEntry*>(mgGameWindow->highlighted->userData)->listing;
    switch (mgJoinCheck(listing)) {
    case MG_JOIN_OWN_GAME:
        mgShowMessageBox(langStrings[strCantJoinOwnGame]);
        break;
    case MG_JOIN_OTHER_VERSION:
        mgShowMessageBox(langStrings[strDifferentVersions], langStrings[strMustUpgradeToSameVersion]);
        break;
    case MG_JOIN_NOW:
        mgJoinGame(listing);
        break;
    case MG_JOIN_ASK_PASSWORD:
        // Copied before the prompt is shown, since passwordGiven works from pendingGame alone and
        // no longer looks at the highlighted row.
        pendingGame = listing;
        pendingHeld = true;
        mgShowScreen(MG_GAME_PASSWORD, MG_MODE_POPUP);
        break;
    }
}

// Reached by Return in the entry and by the Go button. The typed text is checked here against the
// password carried in the listing, so a wrong one sends nothing to the game's creator.
void passwordGiven(const char* typed)
{
    if (!pendingHeld) {
        return;
    }
    if (mgGamePasswordMatches(pendingGame, typed)) {
        // Cleared before joining, so that a second Return or press finds nothing pending. The
        // listing itself stays in pendingGame and is still good for the call below.
        pendingHeld = false;
        // Closing the top screen is right only while that screen is the prompt; otherwise it would
        // take away another one.
        if (mgCurrentScreen == MG_GAME_PASSWORD) {
            mgShowScreen(-1, MG_MODE_CLOSE_TOP); // the prompt gives way to Connecting
        }
        mgJoinGame(pendingGame);
    } else {
        // pendingHeld stays true here, so the player can try again at the same prompt.
        mgShowMessageBox(langStrings[strIncorrectPassword]);
    }
}

} // namespace

// The first reason found wins: the player's own game, then another version, then the password. A
// protected game of another version therefore never leads to the prompt.
MgJoinVerdict mgJoinCheck(const GameListing& listing)
{
    if (netglueAddressSame(listing.advert.creator, netglueMyAddress)) {
        return MG_JOIN_OWN_GAME;
    }
    if (!netglueVersionMatches(listing.advert.version)) {
        return MG_JOIN_OTHER_VERSION;
    }
    uint16_t password[NETGLUE_PASSWORD_CHARS];
    // A password of fewer than two characters counts as none: "a" gives MG_JOIN_NOW, "ab" gives
    // MG_JOIN_ASK_PASSWORD. mgGameStatusKey uses the same limit for its label, and the two must
    // agree.
    return mgGamePassword(listing, password, NETGLUE_PASSWORD_CHARS) < 2 ? MG_JOIN_NOW : MG_JOIN_ASK_PASSWORD;
}

bool mgGamePasswordMatches(const GameListing& listing, const char* typed)
{
    uint16_t password[NETGLUE_PASSWORD_CHARS], wide[NETGLUE_PASSWORD_CHARS];
    const size_t chars = mgGamePassword(listing, password, NETGLUE_PASSWORD_CHARS);
    netglueWiden(wide, NETGLUE_PASSWORD_CHARS, typed);
    // The lengths are compared first, so a mere beginning does not pass: "ab" against "abc" fails
    // as 2 is not 3. Only then are the 16-bit characters compared, with case counting.
    return netglueWideLength(wide, NETGLUE_PASSWORD_CHARS) == chars &&
           std::memcmp(wide, password, chars * sizeof(uint16_t)) == 0;
}

// Describes the local player from the current options. The structure is zeroed first, so fields
// not set here go out as zero.
void mgJoinRequestBuild(PlayerOptions* options)
{
    *options = {};
    options->baseColor = PlayerBaseColor;
    options->stripeColor = PlayerStripeColor;
    options->colorsPicked = uint32_t(ColorsPicked);
    options->race = uint16_t(PlayerRace);
    options->behindFirewall = boreaBehindFirewall() ? 1 : 0;
    mgTextCopy(options->name, sizeof options->name, PlayerName);
}

// Starts a join: the Connecting popup comes up, the request goes to the game's creator, and what
// is left of an earlier game is dropped. Nothing here waits for the answer.
void mgJoinGame(const GameListing& listing)
{
    // A cancelled join leads back to the screen it can be started from: the LAN channel's chat or
    // the internet game list.
    mgCancelScreen = mgLanMode ? MG_LCHANNEL_CHAT : MG_AVAILABLE_GAMES;
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    mgStatusLineAdd(langStrings[strRequestingToJoin]);
    netglueCurrentGameSet(listing.gameName);
    PlayerOptions options;
    mgJoinRequestBuild(&options);
    // The packet carries the encoded form, not the memory of PlayerOptions, so the structure's
    // padding and layout do not reach the other machine.
    uint8_t request[NETGLUE_OPTIONS_BYTES];
    netgluePlayerOptionsEncode(options, request);
    if (!mgLanMode) {
        boreaSetGameKey(listing.advert.gameKey); // a LAN game's key is the LAN's
    }
    // The connection is asked for before the packet, and both use the same creator address.
    boreaConnectToClient(listing.advert.creator);
    boreaSendPacketToPlayer(listing.advert.creator, NETGLUE_KIND_JOIN, request, sizeof request);
    // Chat lines and users of an earlier game would otherwise show up in the new one.
    chatLinesFree(&mgGameChat);
    mgGameUsersFree();
}

// Ties the window to the lasting mgGameList. Creation makes a row for each entry already known,
// deletion cuts the entries loose from their rows, and any other call matters only as a double
// click.
void MG_ListOfGames(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgGameWindow = mgHeadedListConfigure(atom, MG_FONT_GAME_LIST_TITLE, headingDraw, headingClick,
                                             MG_FONT_LIST_OF_GAMES, rowDraw);
        if (mgGameWindow == nullptr) {
            return;
        }
        gameSort.clickedAt = -1.0f; // a heading flashes only after a click on this screen
        // Games may have been announced while no window existed; mgGameItemInsert left their item
        // null, and they get their rows here.
        for (ListNode* node = mgGameList.head; node != nullptr; node = node->next) {
            mgGameItemInsert(mgGameWindow, static_cast<MgGameEntry*>(node->object));
        }
    } else if (atom->status & FAS_DELETING) {
        mgGameWindow = nullptr;
        // The entries outlive the window but their rows do not, so no entry may keep a pointer to
        // one.
        for (ListNode* node = mgGameList.head; node != nullptr; node = node->next) {
            static_cast<MgGameEntry*>(node->object)->item = nullptr;
        }
    } else if (mgGameWindow != nullptr && mgGameWindow->lastEvent == UIC_LIST_EVENT_DOUBLE_CLICK) {
        selectedJoin();
    }
}

void MG_SeeDetails(const char*, FibAtom*) {}

void MG_JoinGame(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        selectedJoin();
    }
}

void MG_GamePasswordEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, MG_GAME_PASSWORD_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_PASSWORD);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN && mgCurrentScreen == MG_GAME_PASSWORD) {
        // Return counts only while the prompt is the current screen, so a late event from the
        // entry cannot start a join from elsewhere.
        passwordGiven(entry->text);
    }
}

void MG_GoPassword(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        // The atom here is the button's, so the text is fetched from the entry by its name.
        passwordGiven(mgEntryText("MG_GamePasswordEntry"));
    }
}

void MG_BackFromPassword(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        // Forgets the game, so that a password arriving later has no effect.
        pendingHeld = false;
        mgShowScreen(MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
    }
}

void MG_ListOfGamesBack(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    // The list can also be opened during a set-up. Back then returns to the waiting screen that
    // fits the player's part, captain or not, and otherwise to the channel's chat.
    if (mgInGameSetup) {
        mgShowScreen(netIsCaptainBeforeStart ? MG_CAPTAIN_WAIT : MG_PLAYER_WAIT, MG_MODE_REPLACE);
    } else {
        mgShowScreen(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
    }
}

void MG_CreateGame(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        // The restore comes before the name is cleared, so that no restored name is left standing.
        // The player has to type one, since mgCreateRefusal turns down an empty name.
        netglueDescriptionRestore();
        netglueDescriptionClearName();
        mgShowScreen(MG_BASIC_OPTIONS, MG_MODE_REPLACE);
    }
}

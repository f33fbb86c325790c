// The LAN games on LChannel_Chat: their list window with its sortable
// headings (no ping column), joining a game straight at its captain (through
// the password prompt when it is protected) and its details.
#include "core/lang.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <cstring>

namespace {

// Shows the advertised LAN games and lets the player join one or look at its options. Double click
// and join button both lead to lgJoinChosen, which joins, explains a refusal or opens the password
// prompt; the prompt's two ways of confirming meet in lgPasswordGiven. The list window holds
// pointers into lgGames, so creating the page inserts the known games and deleting it cuts the
// links in both directions. Viewing details records the game's name and captain so that later
// advertisements can update the page.
constexpr int32_t LG_PASSWORD_CAPACITY = 18;

// The list's sort, and the game chosen while its password is asked for.
MgGameSort lgGameSort;
// A copy rather than a pointer, because the game may expire from the list while the prompt is
// open.
GameListing lgPendingJoin{};

// The screen code also runs a button's callback when the button is created or deleted; without
// this test, opening the page would already act like a click.
bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

void headingDraw(PrimRect* rect)
{
    const MgFontSelection font(MG_FONT_GAME_LIST_TITLE);
    mgGameHeadingDraw(rect, lgGameSort, false);
}

void rowDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_LIST_OF_GAMES);
    mgGameRowDraw(rect, *reinterpret_cast<const MgGameEntry*>(item->userData),
                  (item->flags & UIC_ITEM_HIGHLIGHTED) != 0, false);
}

void headingClick(Region* region, int32_t mouseX)
{
    // The column is found from the position within the heading: a click at 130 in a region
    // starting at 100 is looked up at 30. The false (no ping column) must agree with headingDraw
    // and rowDraw, or clicks would sort by a different column than the one drawn.
    const int32_t column = mgGameColumnAt(mouseX - region->x0, false);
    if (column >= 0 && lgGameWindow != nullptr) {
        mgGameListSort(lgGameWindow, &lgGameSort, column);
        regionTreeDirty(region);
    }
}

} // namespace

// Reads the row's userData as a LanGame, while rowDraw reads the same pointer as an MgGameEntry;
// this holds only while entry is the first member of LanGame. Null without a window or a
// highlighted row.
const LanGame* lgSelectedGame()
{
    return lgGameWindow != nullptr && lgGameWindow->highlighted != nullptr
               ? reinterpret_cast<const LanGame*>(lgGameWindow->highlighted->userData)
               : nullptr;
}

void lgJoinChosen(const LanGame* game)
{
    if (game == nullptr) {
        return;
    }
    const GameListing& listing = game->entry.listing;
    switch (mgJoinCheck(listing)) {
    case MG_JOIN_OWN_GAME:
        lgMessageShow(langStrings[strCantJoinOwnGame], nullptr);
        break;
    case MG_JOIN_OTHER_VERSION:
        lgMessageShow(langStrings[strDifferentVersions], langStrings[strMustUpgradeToSameVersion]);
        break;
    case MG_JOIN_NOW:
        mgJoinGame(listing);
        break;
    case MG_JOIN_ASK_PASSWORD:
        // Stored before the prompt opens, since lgPasswordGiven checks the typed text against it
        // and joins with it.
        lgPendingJoin = listing;
        mgShowScreen(MG_LGAME_PASSWORD, MG_MODE_POPUP);
        break;
    }
}

// A wrong password shows a message and keeps the pending game, so another attempt can follow.
bool lgPasswordGiven(const char* typed)
{
    if (!mgGamePasswordMatches(lgPendingJoin, typed)) {
        lgMessageShow(langStrings[strIncorrectPassword], nullptr);
        return false;
    }
    if (mgCurrentScreen == MG_LGAME_PASSWORD) {
        mgShowScreen(-1, MG_MODE_CLOSE_TOP); // the prompt gives way to Connecting
    }
    mgJoinGame(lgPendingJoin);
    return true;
}

void LG_ListOfGames(const char*, FibAtom* atom)
{
    auto* list = static_cast<UicListWindow*>(atom->control);
    if (atom->status & FAS_CREATING) {
        // Each opening of the page starts with the default sort.
        lgGameSort = {};
        lgGameWindow = mgHeadedListConfigure(atom, MG_FONT_GAME_LIST_TITLE, headingDraw, headingClick,
                                             MG_FONT_LIST_OF_GAMES, rowDraw);
        if (list == nullptr) {
            return;
        }
        for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
            mgGameItemInsert(list, &static_cast<LanGame*>(node->object)->entry);
        }
    } else if (atom->status & FAS_DELETING) {
        lgGameWindow = nullptr;
        // The rows disappear with the window, so each game forgets its row; otherwise later
        // updates would reach deleted items.
        for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
            static_cast<LanGame*>(node->object)->entry.item = nullptr;
        }
    } else if (list != nullptr && list->lastEvent == UIC_LIST_EVENT_DOUBLE_CLICK) {
        lgJoinChosen(lgSelectedGame());
    }
}

void LG_JoinGame(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        lgJoinChosen(lgSelectedGame());
    }
}

void LG_GamePasswordEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, LG_PASSWORD_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_PASSWORD);
        uicEditTextSet(entry, "", 0);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        lgPasswordGiven(entry->text);
    }
}

void LG_GoPassword(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        // Reads the entry by its callback name, so the button gives the same text as pressing
        // return in it.
        lgPasswordGiven(mgEntryText("LG_GamePasswordEntry"));
    }
}

void LG_BackFromPassword(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgShowScreen(MG_LCHANNEL_CHAT, MG_MODE_REPLACE);
    }
}

void LG_SeeDetails(const char*, FibAtom* atom)
{
    const LanGame* game = pressed(atom) ? lgSelectedGame() : nullptr;
    if (game == nullptr) {
        return;
    }
    // optionsMirror accepts updates only if both name and captain match, so a different game of
    // the same name cannot change the page. A nonzero first character marks a game as being
    // viewed.
    std::memcpy(lgViewedGame.name, game->entry.listing.gameName, sizeof lgViewedGame.name);
    lgViewedGame.captain = game->entry.listing.advert.creator;
    // The options as last advertised show at once; the next advertisements
    // keep them current.
    lgOptionsTake(game->description);
    mgShowScreen(MG_BASIC_OPTIONS_VIEW, MG_MODE_REPLACE);
}

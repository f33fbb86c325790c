// Creating a game from the set-up pages, or publishing the changes of the
// game being set up: the checks, row 0, the game object and the screens.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/chatroom.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uicfocus.h"

#include <cstring>
#include <mutex>

namespace {

// The least length of a game name and of a password, counted in 16-bit characters.
constexpr size_t MG_GAME_TEXT_LEAST = 2;
// Must be the name the entry's atom has in the screen, since feAtomFind looks it up by this text.
constexpr char MG_GAME_NAME_ENTRY[] = "MG_GameNameTextEntry";

bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

// Null when no screen is up or when the top one has no name entry.
FibAtom* nameEntryAtom()
{
    return feStackTop > 0 ? feAtomFind(feScreenStack[feStackTop].screen, MG_GAME_NAME_ENTRY) : nullptr;
}

// The name entry gets the focus, on Basic_Options when the top screen has none.
void nameEntryFocus()
{
    if (nameEntryAtom() == nullptr) {
        mgShowScreen(MG_BASIC_OPTIONS, MG_MODE_REPLACE);
    }
    // Looked up again because the screen may just have been replaced. An atom without a control
    // yet is left alone.
    if (FibAtom* atom = nameEntryAtom(); atom != nullptr && atom->control != nullptr) {
        uicFocusSet(static_cast<Region*>(atom->control));
    }
}

// Only the captain has something to publish; any other player just goes back to the waiting
// screen. The scenario names are copied first, so that the advert and the broadcast description go
// out with the present choice.
void setupPublish()
{
    if (netIsCaptainBeforeStart) {
        mgScenarioNamesCopy();
        netglueAdvertRepublish();
        netglueDescriptionBroadcast(NETGLUE_KIND_DESCRIPTION);
        mgShowScreen(MG_CAPTAIN_WAIT, MG_MODE_REPLACE);
    } else {
        mgShowScreen(MG_PLAYER_WAIT, MG_MODE_REPLACE);
    }
}

} // namespace

// Returns the two message keys of the first check that fails, or an empty refusal when the game
// may be created. With needRoom false the chat room's state plays no part.
MgRefusal mgCreateRefusal(bool needRoom)
{
    // Held to the end, because d refers to the shared description and not to a copy.
    std::lock_guard lock(netglueDescriptionMutex);
    const GameDescription& d = gameDescription;
    if (netglueWideLength(d.gameName, NETGLUE_GAME_NAME_CHARS) < MG_GAME_TEXT_LEAST) {
        return {strYouMustTypeInGameName, strAtLeast2Chars};
    }
    if (needRoom && chatRoomState != CHAT_ROOM_CONNECTED) {
        return {strMustBeInRoomToCreateGame, strMustBeInRoomToCreateGame2};
    }
    // The password's length matters only when the flag is set: with it "a" is refused and "ab"
    // passes, while without it a leftover text is ignored.
    if ((d.flag & GAME_PASSWORD_PROTECTED) != 0 &&
        netglueWideLength(d.password, NETGLUE_PASSWORD_CHARS) < MG_GAME_TEXT_LEAST) {
        return {strErrorTypingPassword, strMustBeAtLeast2Chars};
    }
    return {};
}

// Brings both scenario names in the description up to the current selection. It takes the
// description's lock itself, so callers here call it without holding that lock.
void mgScenarioNamesCopy()
{
    std::lock_guard lock(netglueDescriptionMutex);
    mgTextCopy(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile,
               csScenarioPattern(spCurrentSelected));
    // The selection can lie outside the list; the shown name is then empty instead of being read
    // past the array.
    const bool known = spCurrentSelected >= 0 && spCurrentSelected < scenarioCount;
    mgTextCopy(gameDescription.scenarioName, sizeof gameDescription.scenarioName,
               known ? scenarioList[spCurrentSelected].displayName : "");
}

// Makes the description that of a new game with its creator as the only player, in row 0. The
// scenario names are copied before the lock is taken, since mgScenarioNamesCopy locks for itself.
void mgRowZeroFill(bool withFirewall)
{
    mgScenarioNamesCopy();
    std::lock_guard lock(netglueDescriptionMutex);
    PlayerRow& row = gameDescription.playerRows[0];
    // Clears what an earlier player left in the row, including fields not set below.
    row = {};
    row.address = netglueMyAddress;
    row.baseColor = PlayerBaseColor;
    row.stripeColor = PlayerStripeColor;
    row.colorsPicked = uint32_t(ColorsPicked);
    row.race = uint16_t(PlayerRace);
    // boreaBehindFirewall is asked only when the caller wants it; otherwise the row says 0.
    row.behindFirewall = withFirewall && boreaBehindFirewall() ? 1 : 0;
    mgTextCopy(row.name, sizeof row.name, PlayerName);
    gameDescription.numPlayers = 1;
}

// One button with three uses: on a LAN it hands over to LG_CreateGameNow, during a set-up it
// publishes the changes, and otherwise it checks the description and requests a new game.
void MG_CreateGameNow(const char* name, FibAtom* atom)
{
    if (mgLanMode) {
        // Passed on before the test for a press, so the LAN function sees creation and deletion
        // too and must tell them apart itself.
        LG_CreateGameNow(name, atom);
        return;
    }
    if (!pressed(atom)) {
        return;
    }
    if (mgInGameSetup) {
        setupPublish();
        return;
    }
    chatLinesFree(&mgGameChat);
    const MgRefusal refusal = mgCreateRefusal(true);
    // The focus goes first because nameEntryFocus may replace the screen; the message box must
    // come after that to stay in view.
    if (refusal.first == strYouMustTypeInGameName) {
        nameEntryFocus();
    }
    if (refusal.refused()) {
        mgShowMessageBox(langStrings[refusal.first], langStrings[refusal.second]);
        return;
    }
    // Comes after the checks, so a refused attempt leaves the rows alone, and before the advert is
    // built. It locks for itself and so stays outside the block below.
    mgRowZeroFill(true);
    GameListing listing = {};
    {
        // One lock spans both reads, so the name and the advert belong to the same state of the
        // description. The encoding below works on the local copy and needs no lock.
        std::lock_guard lock(netglueDescriptionMutex);
        std::memcpy(listing.gameName, gameDescription.gameName, sizeof listing.gameName);
        netglueBuildGameAdvert(&listing.advert);
    }
    uint8_t bytes[NETGLUE_LISTING_BYTES];
    netglueListingEncode(listing, bytes);
    netglueCurrentGameSet(listing.gameName);
    // The name is passed on its own, so the encoded listing is handed over from just behind it:
    // the first sizeof listing.gameName bytes are skipped and the advert's bytes follow.
    boreaRequestCreateGame(listing.gameName, bytes + sizeof listing.gameName, NETGLUE_ADVERT_BYTES);
    mgRoomRefreshStop();
    mgCancelScreen = MG_CAPTAIN_WAIT;
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    mgStatusLineAdd(langStrings[strCreatingGame]);
}

// Shows the description's name when the entry is created and writes the text back on Return or
// when the focus leaves. Between those events the description still holds the older name.
void MG_GameNameTextEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        char name[NETGLUE_GAME_NAME_CHARS];
        mgGameNameNarrow(name, sizeof name);
        uicEditCapacitySet(entry, int32_t(NETGLUE_GAME_NAME_CHARS));
        uicEditTextSet(entry, name, int32_t(std::strlen(name)));
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN || entry->lastEvent == UIC_EDIT_EVENT_FOCUS_LOST) {
        // The description is shared, so the widened name is written under its lock.
        std::lock_guard lock(netglueDescriptionMutex);
        netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, entry->text);
    }
}

void MG_ChooseScenario(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        csScreenOpen();
    }
}

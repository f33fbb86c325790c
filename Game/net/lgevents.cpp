// The LAN lobby's handlers of its queue's records: advertisements of users,
// games and chat, status lines and the dissolved game.
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/fe.h"

#include <cstring>

// Applies the records that the lobby's task takes from its queue. lgEventDispatch checks type and
// size and hands the body to one handler, which decodes it and updates the user, game or chat
// lists, the current game's description or the screen. Game advertisements do double duty: they
// refresh the list and, when they come from the captain of the joined or viewed game, also replace
// its options through lgOptionsTake. The description is shared with other threads and is changed
// there under its mutex.
LgViewedGame lgViewedGame{};
// The game dissolved during the current queue drain; a zero first character means none. lgTaskStep
// clears it after each drain.
uint16_t lgDissolvedName[NETGLUE_GAME_NAME_CHARS];

namespace {

// The options part of a description: everything before the player rows.
constexpr size_t LG_OPTIONS_BYTES = offsetof(GameDescription, playerRows);

// A received char field, ended within its bytes.
template <size_t N>
struct Text {
    // One byte more than the field, so text that fills all N bytes still gets a terminator: with N
    // = 4, the bytes "ABCD" become a five-byte string.
    char text[N + 1];
    explicit Text(const uint8_t* bytes)
    {
        std::memcpy(text, bytes, N);
        text[N] = '\0';
    }
};

NetAddress senderOf(const uint8_t* datagram)
{
    NetAddress address;
    std::memcpy(address.bytes, datagram, sizeof address.bytes);
    return address;
}

// Compares the whole array, including what follows the terminator, so two names are the same only
// if their unused characters match too.
bool nameSame(const uint16_t* a, const uint16_t* b)
{
    return std::memcmp(a, b, NETGLUE_GAME_NAME_CHARS * sizeof(uint16_t)) == 0;
}

void userAdvertised(const uint8_t* datagram)
{
    const Text<LG_USER_NAME_BYTES> name(datagram + LAN_AD_HEAD_BYTES);
    lgUserHeard(name.text, senderOf(datagram));
}

// The game this machine joined, or the one it views, follows the options its
// captain advertises; only that captain's advertisements count, not those of
// another game of the same name.
void optionsMirror(const NetAddress& sender, const GameListing& listing, const GameDescription& received)
{
    // Keeps the description steady between the comparison and the copy. lgOptionsTake locks the
    // mutex again, which works because it is recursive.
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // Row 0 of the player rows holds the captain. The captain's own machine is excluded, since its
    // description is the source of the options.
    const bool joined = mgInGameSetup && !netIsCaptainBeforeStart && nameSame(received.gameName, gameDescription.gameName) &&
                        netglueAddressSame(sender, gameDescription.playerRows[0].address);
    const bool viewed = lgViewedGame.name[0] != 0 && nameSame(listing.gameName, lgViewedGame.name) &&
                        netglueAddressSame(sender, lgViewedGame.captain);
    if (joined || viewed) {
        lgOptionsTake(received);
    }
}

void gameAdvertised(const uint8_t* datagram)
{
    GameListing listing;
    netglueListingDecode(datagram + LAN_AD_HEAD_BYTES, &listing);
    // An advertisement sent before the game ended may still wait behind the dissolve record;
    // accepting it would put the dead game back in the list.
    if (lgDissolvedName[0] != 0 && nameSame(listing.gameName, lgDissolvedName)) {
        return;
    }
    GameDescription received;
    netglueDescriptionDecode(datagram + LAN_AD_HEAD_BYTES + NETGLUE_LISTING_BYTES, &received);
    optionsMirror(senderOf(datagram), listing, received);
    lgGameHeard(listing, received);
}

// A whisper to another player is not shown here, nor again the one this
// machine sent (shown when it was typed).
void chatAdvertised(const uint8_t* datagram)
{
    uint32_t whisper;
    std::memcpy(&whisper, datagram + 16, sizeof whisper);
    const Text<NETGLUE_NAME_BYTES> sender(datagram + 20);
    const Text<NETGLUE_NAME_BYTES> addressee(datagram + 38);
    const Text<LAN_AD_CHAT_TEXT_BYTES - 1> text(datagram + 56);
    // With the flag set, the line passes only if it is addressed to this player's name and came
    // from another machine. A whisper from Anna to Ben is therefore shown on Ben's machine and
    // dropped on a third one.
    if (whisper != 0 &&
        (std::strcmp(addressee.text, PlayerName) != 0 || netglueAddressSame(senderOf(datagram), netglueMyAddress))) {
        return;
    }
    lgChatLineAdd(whisper != 0 ? CHAT_LINE_WHISPER : CHAT_LINE_PUBLIC, sender.text, text.text);
}

void gameDissolved()
{
    // Saved before netglueCurrentGameClear, because the name is taken from the current game that
    // call clears.
    std::memcpy(lgDissolvedName, gameDescription.gameName, sizeof lgDissolvedName);
    lgGameForget(lgDissolvedName);
    netglueCurrentGameClear();
    // The chat screen replaces the game's pages first, so that the message then pops up on top of
    // it.
    mgShowScreen(MG_LCHANNEL_CHAT, MG_MODE_REPLACE);
    lgMessageShow(langStrings[strCaptainDisolvedGame], nullptr);
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
}

} // namespace

// Takes over the part of the description in front of the player rows; the rows are left as they
// are, since they arrive through player row events.
void lgOptionsTake(const GameDescription& options)
{
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    // Advertisements repeat, mostly unchanged. Returning here avoids a backup and a screen refresh
    // for each of them.
    if (std::memcmp(&gameDescription, &options, LG_OPTIONS_BYTES) == 0) {
        return;
    }
    netglueDescriptionBackup();
    std::memcpy(&gameDescription, &options, LG_OPTIONS_BYTES);
    // Running the create callbacks again makes an open options page show the new values. The range
    // test relies on the view pages being numbered consecutively.
    if (mgCurrentScreen >= MG_BASIC_OPTIONS_VIEW && mgCurrentScreen <= MG_RESOURCE_OPTIONS_VIEW && feStackTop > 0) {
        feCreateCallbacksRun(feScreenStack[feStackTop].screen);
    }
}

void lgMessageShow(const char* first, const char* second)
{
    mgSetMessageTexts(first, second);
    mgShowScreen(MG_LMESSAGE_BOX, MG_MODE_POPUP);
}

void lgViewedGameForget()
{
    lgViewedGame = {};
}

// A record is a 16-bit type followed by its body and must be at least those two bytes long.
// Advertisements, status lines and the dissolve record are checked by body size, rows and game
// chat by the whole record, since their structs include the type. A record of another type or size
// is ignored.
void lgEventDispatch(const uint8_t* record, uint32_t size)
{
    uint16_t type;
    std::memcpy(&type, record, sizeof type);
    const uint8_t* body = record + sizeof type;
    const uint32_t bytes = size - uint32_t(sizeof type);
    if (type == LG_EVENT_USER_AD && bytes == LAN_AD_USER_BYTES) {
        userAdvertised(body);
    } else if (type == LG_EVENT_GAME_AD && bytes == LAN_AD_GAME_BYTES) {
        gameAdvertised(body);
    } else if (type == LG_EVENT_CHAT_AD && bytes == LAN_AD_CHAT_BYTES) {
        chatAdvertised(body);
    } else if (type == LG_EVENT_STATUS && bytes == MG_STATUS_BYTES) {
        const Text<MG_STATUS_BYTES - 1> status(body);
        mgStatusLineAdd(status.text);
    } else if (type == LG_EVENT_PLAYER_ROW && size == sizeof(MgEventRow)) {
        MgEventRow row;
        std::memcpy(&row, record, sizeof row);
        mgPlayerRowApply(row);
    } else if (type == LG_EVENT_GAME_CHAT && size == sizeof(MgEventChat)) {
        MgEventChat chat;
        std::memcpy(&chat, record, sizeof chat);
        mgGameChatApply(chat);
    } else if (type == LG_EVENT_DISSOLVED && bytes == 0) {
        gameDissolved();
    }
}

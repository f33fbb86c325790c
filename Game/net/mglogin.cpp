// Logging in, new accounts and password changes, the Connecting screen's
// status lines, and the patch prompts with the download's progress.
//
// The password is handed only to the glue's three requests; its entries are
// masked and it is never posted, shown or logged.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "core/mainsystems.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"
#include "universe/univstats.h"

#include <algorithm>
#include <cstdio>

// Each button that talks to the service checks its entries, passes through mgRequestShown and then
// calls the borea request. mgRequestShown records the pending action here and opens the Connecting
// screen. The answer arrives in mgAuthReplyReceived, which takes the action out again on success
// and decides from it which screen or chat room follows. Cancelling stores MG_AUTH_NONE, so a
// success that comes later changes no screen. The patch download works in the same way through
// mgPatch, which setters fill and MG_DrawPatchProgress reads.
std::atomic<int32_t> mgAuthAction{MG_AUTH_NONE};
// Progress, status and the finished flag come in through the setters below, while abort goes the
// other way, from the cancel button to the download.
MgPatchState mgPatch;

// Per session: the name as Password_Change found it, and the Connecting
// screen's list window (null while it does not exist) with its lines.
static char mgSavedPlayerName[MAIN_PLAYER_TEXT_CAPACITY];
static UicListWindow* mgStatusList;

namespace {

constexpr int32_t MG_PASSWORD_CAPACITY = 20;
constexpr int32_t MG_NAME_CAPACITY = 18;
// Counts bytes, and serves as the least length of passwords as well as of names.
constexpr int32_t MG_NAME_LEAST = 2;

// True while the atom's screen is being made or taken down. Callbacks also run at those moments,
// so each button tests this first; without it, merely opening a screen would send its request.
bool built(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) != 0;
}

// A masked entry of the password's capacity, filled with text.
void passwordEntryCreate(FibAtom* atom, const char* text)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    // Acts on the creation call alone, so callers may run it on every event without overwriting
    // what has been typed.
    if (entry == nullptr || (atom->status & FAS_CREATING) == 0) {
        return;
    }
    uicEditCapacitySet(entry, MG_PASSWORD_CAPACITY);
    uicEditFlagsAdd(entry, UIC_EDIT_PASSWORD);
    uicEditTextSet(entry, text, int32_t(std::strlen(text)));
}

// Enter and moving to another control both count as finishing the entry.
bool committed(const UicEdit* entry)
{
    return entry->lastEvent == UIC_EDIT_EVENT_RETURN || entry->lastEvent == UIC_EDIT_EVENT_FOCUS_LOST;
}

// Versions the directory does not list lead to the patch prompt instead.
bool mgVersionRefused()
{
    // On a refusal the prompt is already up, so the caller must return without sending anything.
    // It must also have set mgCancelScreen before, since cancelling the download goes back there.
    if (netglueVersionValid(mainVersionText)) {
        return false;
    }
    mgShowScreen(MG_DOWNLOAD_PATCH, MG_MODE_POPUP);
    return true;
}

// Call this before the borea request, not after: the reply finds its meaning in mgAuthAction, and
// a reply arriving before the action is stored would count as nothing pending.
void mgRequestShown(int32_t action, int32_t cancel, int32_t status)
{
    mgAuthAction = action;
    mgCancelScreen = cancel;
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    mgPostStatusText(langStrings[status]);
}

// The password pair of a new account or change: both alike and at least two
// characters, else the typing-error message.
bool mgPasswordPairOk(const char* password, const char* confirmation)
{
    // The length is tested on one text only, as the comparison makes the other equally long. "a"
    // twice fails by length, "abc" with "abd" by comparison.
    if (std::strlen(password) >= size_t(MG_NAME_LEAST) && std::strcmp(password, confirmation) == 0) {
        return true;
    }
    mgSetMessageTexts(langStrings[strErrorTypingPassword], langStrings[strMustBeAtLeast2Chars]);
    mgShowScreen(MG_MESSAGE_BOX, MG_MODE_POPUP);
    return false;
}

void mgPlayerNameTake(const char* name)
{
    // The name goes through "%s", so a percent sign in it stays plain text, and a name too long
    // for the field is cut.
    std::snprintf(PlayerName, sizeof PlayerName, "%s", name);
}

void mgStatusItemDraw(PrimRect* rect, UicListItem* item)
{
    // An item's userData is the address of the heap text that mgStatusLineAdd made; the row starts
    // one blank in from the left.
    glfontPrint(rect->x0 + glfontWidth(" "), rect->y0, mgConnectingStatusColor,
                reinterpret_cast<const char*>(item->userData));
}

} // namespace

// The result points into the entry's own text and is no copy, so it lasts only as long as that
// control. The named atom must be an edit entry, because the cast does not check it.
const char* mgEntryText(const char* name)
{
    FibAtom* atom = feStackTop > 0 ? feAtomFind(feScreenStack[feStackTop].screen, name) : nullptr;
    const auto* entry = atom != nullptr ? static_cast<const UicEdit*>(atom->control) : nullptr;
    return entry != nullptr ? entry->text : "";
}

void mgStatusLinesFree()
{
    // MG_LaunchQOR calls this as well, at a time when the Connecting screen need not exist.
    if (mgStatusList != nullptr) {
        for (ListNode* node = mgStatusList->items.head; node != nullptr; node = node->next) {
            // The texts go first, because clearing the list takes away the items that hold their
            // only addresses.
            memRelease(reinterpret_cast<void*>(static_cast<UicListItem*>(node->object)->userData));
        }
        uicListClear(mgStatusList);
    }
}

void mgStatusLineAdd(const char* text)
{
    if (mgStatusList == nullptr) {
        return;
    }
    // The list item becomes the owner of this copy, so the caller's text may be temporary;
    // mgStatusLinesFree releases it.
    auto* line = static_cast<char*>(memAlloc(MG_STATUS_BYTES, 0));
    mgTextCopy(line, MG_STATUS_BYTES, text);
    uicListItemInsert(mgStatusList, reinterpret_cast<uintptr_t>(line), 0, 0);
    regionTreeDirty(&mgStatusList->region);
}

void MG_ConnectingStatus(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgStatusList = static_cast<UicListWindow*>(atom->control);
        if (mgStatusList != nullptr) {
            uicListConfigure(mgStatusList, nullptr, nullptr, 0, mgStatusItemDraw, mgFontHeight(MG_FONT_CONNECTING),
                             0);
        }
    } else if (atom->status & FAS_DELETING) {
        // The lines must be freed before the pointer is cleared, since mgStatusLinesFree does
        // nothing without a window and the texts would leak.
        mgStatusLinesFree();
        mgStatusList = nullptr;
    }
}

// ---- the entries --------------------------------------------------------------

void MG_NameEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    // Nothing is stored while the screen is taken down; the name was taken at the last Enter or
    // loss of focus, or by the button pressed.
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        mgSanitisePlayerName(PlayerName);
        uicEditCapacitySet(entry, MG_NAME_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_NO_SPACE | UIC_EDIT_EVERY_KEY);
        uicEditTextSet(entry, PlayerName, int32_t(std::strlen(PlayerName)));
        return;
    }
    if (entry->lastEvent == UIC_EDIT_EVENT_KEY && entry->cursor > 0) {
        // The character just typed stands left of the cursor. As an unsigned value, an accented
        // letter such as 0xE9 is 233; as a negative char it would fall below 32 and be removed.
        const auto typed = static_cast<unsigned char>(entry->text[entry->cursor - 1]);
        // New accounts refuse more characters than logging in does: a semicolon is removed on the
        // new-account screen but stays on the login screen, so an existing name with one can still
        // be entered. Quotes are removed on both.
        const bool account = mgCurrentScreen == MG_NEW_ACCOUNT && std::strchr(",./;\\`|", typed) != nullptr;
        if (typed < 32 || typed == '"' || typed == '\'' || typed == 127 || account) {
            uicEditBackspace(entry);
        }
    } else if (committed(entry)) {
        mgPlayerNameTake(entry->text);
    }
}

void MG_PasswordEntry(const char*, FibAtom* atom)
{
    passwordEntryCreate(atom, PlayerPwd);
    auto* entry = static_cast<UicEdit*>(atom->control);
    // MG_LaunchQOR sends PlayerPwd and does not read this entry, so it depends on the copy made
    // here.
    if (entry != nullptr && !built(atom) && committed(entry)) {
        std::snprintf(PlayerPwd, sizeof PlayerPwd, "%s", entry->text);
    }
}

// The masked entries whose text is read when their button is pressed.
void MG_PasswordField(const char*, FibAtom* atom)
{
    passwordEntryCreate(atom, "");
}

// ---- the buttons --------------------------------------------------------------

void MG_LaunchQOR(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    mgStatusLinesFree();
    mgChatListsFree();
    netglueChatLimit = 0;
    const char* name = mgEntryText("MG_NameEntry");
    if (std::strlen(name) < size_t(MG_NAME_LEAST)) {
        return;
    }
    // Set ahead of the version test, because the patch prompt may open there and its way back uses
    // this screen.
    mgCancelScreen = MG_INTERNET_LOGIN;
    if (mgVersionRefused()) {
        return;
    }
    mgPlayerNameTake(name);
    mgRequestShown(MG_AUTH_LOGIN, MG_INTERNET_LOGIN, strSendingLogin);
    boreaLogin(PlayerName, PlayerPwd);
}

void MG_ChangePassword(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    mgCancelScreen = MG_INTERNET_LOGIN;
    if (mgVersionRefused()) {
        return;
    }
    // The name entry writes into PlayerName whenever it is committed, so the name is kept here for
    // MG_ChangePasswordBack to restore.
    std::snprintf(mgSavedPlayerName, sizeof mgSavedPlayerName, "%s", PlayerName);
    mgShowScreen(MG_PASSWORD_CHANGE, MG_MODE_REPLACE);
}

void MG_ChangePasswordBack(const char*, FibAtom* atom)
{
    if (!built(atom)) {
        mgPlayerNameTake(mgSavedPlayerName);
        mgShowScreen(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
    }
}

void MG_ChangePasswordNow(const char*, FibAtom* atom)
{
    const char* name = mgEntryText("MG_NameEntry");
    if (built(atom) || std::strlen(name) < size_t(MG_NAME_LEAST)) {
        return;
    }
    const char* newPassword = mgEntryText("MG_NewPasswordChangeEntry");
    if (!mgPasswordPairOk(newPassword, mgEntryText("MG_ConfirmPasswordChangeEntry"))) {
        return;
    }
    mgPlayerNameTake(name);
    std::snprintf(PlayerPwd, sizeof PlayerPwd, "%s", newPassword);
    const char* oldPassword = mgEntryText("MG_OldPasswordChangeEntry");
    mgRequestShown(MG_AUTH_CHANGE_PASSWORD, MG_PASSWORD_CHANGE, strChangingPassword);
    boreaChangePassword(PlayerName, oldPassword, PlayerPwd);
}

void MG_NewAccount(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    mgCancelScreen = MG_INTERNET_LOGIN;
    if (!mgVersionRefused()) {
        mgShowScreen(MG_NEW_ACCOUNT, MG_MODE_REPLACE);
    }
}

void MG_NewAccountBack(const char*, FibAtom* atom)
{
    if (!built(atom)) {
        mgShowScreen(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
    }
}

void MG_CreateNewAccountNow(const char*, FibAtom* atom)
{
    const char* name = mgEntryText("MG_NameEntry");
    if (built(atom) || std::strlen(name) < size_t(MG_NAME_LEAST)) {
        return;
    }
    const char* password = mgEntryText("MG_NewAccountPassword");
    if (!mgPasswordPairOk(password, mgEntryText("MG_NewAccountConfirm"))) {
        return;
    }
    mgPlayerNameTake(name);
    // The password is copied before the Connecting screen opens, so the request does not depend on
    // the entry's text. PlayerPwd is left as it was.
    char kept[MG_PASSWORD_CAPACITY];
    std::snprintf(kept, sizeof kept, "%s", password);
    mgRequestShown(MG_AUTH_NEW_ACCOUNT, MG_NEW_ACCOUNT, strCreatingUser);
    boreaCreateAccount(PlayerName, kept);
}

void MG_BackToConnection(const char*, FibAtom* atom)
{
    if (!built(atom)) {
        boreaShutdown();
        mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
    }
}

void MG_ConnectingCancel(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    // Clearing the action first turns a late success into one without effect: no room is joined
    // and no screen requested.
    mgAuthAction = MG_AUTH_NONE;
    // The same Cancel also ends waiting for a chat room or a game start, so both are called off
    // whichever was running.
    chatRoomCancel();
    boreaCancelGameStart();
    const int32_t back = mgCancelScreen;
    // A negative mgCancelScreen means that no way back was set, and the login screen is used.
    mgShowScreen(back >= 0 ? back : MG_INTERNET_LOGIN, MG_MODE_REPLACE);
}

void MG_YesDownloadPatch(const char*, FibAtom* atom)
{
    if (built(atom)) {
        return;
    }
    mgShowScreen(MG_DOWNLOADING_PATCH, MG_MODE_POPUP);
    // Must come before the download is asked for; an abort flag or failure status left from an
    // earlier try would otherwise apply to the new one.
    mgPatchProgressReset();
    char path[128];
    // The patch is fetched from a directory named after the current language but stored under its
    // bare name.
    std::snprintf(path, sizeof path, "%s/%s", langLanguageName(langLanguage), PATCHNAME);
    boreaGetPatch(path, PATCHNAME);
}

void MG_AbortDownloadPatch(const char* name, FibAtom* atom)
{
    if (!built(atom)) {
        // The flag asks the download to stop; leaving the screen is then the same as for any other
        // cancel.
        mgPatch.abort = 1;
        MG_ConnectingCancel(name, atom);
    }
}

// ---- the glue's replies ---------------------------------------------------------

int32_t mgAuthReplyReceived(int32_t status)
{
    // Only a success takes the pending action. After a failure it stays set until a cancel or the
    // next request replaces it.
    if (status == 0) {
        // Reading and clearing in one step lets an action be carried out once, even if a cancel or
        // second reply comes at the same moment.
        switch (mgAuthAction.exchange(MG_AUTH_NONE)) {
        case MG_AUTH_LOGIN:
            mgPostStatusText(langStrings[strConnectedQor]);
            chatRoomAutoJoin();
            mgOnline = 1;
            // Once logged in, Cancel on the Connecting screen leads to the channel chat instead of
            // back to the login.
            mgCancelScreen = MG_CHANNEL_CHAT;
            break;
        case MG_AUTH_CHANGE_PASSWORD:
            mgPostStatusText(langStrings[strPasswordChangeSuccess]);
            // Requested rather than shown directly, so the change happens where the request is
            // applied and not inside this reply.
            mgScreenRequest(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
            break;
        case MG_AUTH_NEW_ACCOUNT:
            mgPostStatusText(langStrings[strNewUserCreated]);
            mgScreenRequest(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
            break;
        default:
            break;
        }
        return 1;
    }
    // The third column is the return value: 1 for the listed account errors, 0 for the general
    // login failure, the same as for an unknown status.
    static const struct {
        int32_t status;
        int32_t text;
        int32_t final;
    } failures[] = {
        {-1509, strInvalidName, 1},   {-1508, strInvalidName, 1},    {-1507, strIncorrectPassword, 1},
        {-1506, strUserNotFound, 1},  {-1505, strDuplicateUser, 1},  {-1, strLoginFailed, 0},
    };
    for (const auto& failure : failures) {
        if (failure.status == status) {
            mgPostStatusText(langStrings[failure.text]);
            mgPostStatusText(langStrings[strHitCancelAgain]);
            return failure.final;
        }
    }
    mgPostStatusText(mgFormatted(strUnknownAuthReply, status).text);
    return 0;
}

MgFormattedText mgFormatted(int32_t key, int32_t value)
{
    MgFormattedText out;
    const char* format = langStrings[key];
    // Localised texts are checked before use as a format, since a wrong conversion would make
    // snprintf read an argument that was not passed. With the value 7, "Reply %d" gives "Reply 7",
    // and plain "Reply" gives the same through the other branch.
    if (univStatsFormatFits(format, "d")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(out.text, sizeof out.text, format, value);
#pragma GCC diagnostic pop
    } else {
        std::snprintf(out.text, sizeof out.text, "%s %d", format, value);
    }
    return out;
}

void mgPatchProgressReset()
{
    mgPatch.status = 0;
    mgPatch.received = 0;
    mgPatch.total = 0;
    mgPatch.finished = 0;
    mgPatch.abort = 0;
}

void mgPatchProgressSet(int32_t received, int32_t total)
{
    mgPatch.received = received;
    mgPatch.total = total;
}

void mgPatchStatusSet(int32_t status)
{
    mgPatch.status = status;
}

void mgPatchFinished()
{
    mgPatch.finished = 1;
}

// ---- the patch progress ---------------------------------------------------------

void MG_DrawPatchProgress(FibAtom*, Region* region)
{
    const PrimRect all{region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&all, 0xff000000u);
    // The font must be selected before its height is taken, as glfontHeight measures the current
    // one.
    const MgFontSelection font(MG_FONT_MESSAGE_BOX);
    const int32_t line = glfontHeight();
    int32_t y = region->y0 + line;
    // Read once, so the branch, the table index and the printed number all come from the same
    // value.
    const int32_t status = mgPatch.status;
    if (status == 0) {
        const int32_t total = mgPatch.total;
        // Until a size is known there is no fraction to show, and this branch also keeps the
        // division below from a zero total.
        if (total <= 0) {
            glfontPrint(region->x0, y, mgMessageBoxColor, langStrings[strPatchStartingDownload]);
        } else {
            const int32_t received = mgPatch.received;
            char text[MG_MESSAGE_BYTES];
            const char* format = langStrings[strPatchDownloading];
            if (univStatsFormatFits(format, "dd")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
                std::snprintf(text, sizeof text, format, received, total);
#pragma GCC diagnostic pop
            } else {
                std::snprintf(text, sizeof text, "%s", format);
            }
            glfontPrint(region->x0, y, mgMessageBoxColor, text);
            y += line;
            // With 250 of 1000 bytes in a region 400 wide, the fraction is 0.25 and the bar 100
            // wide. The clamp keeps the bar inside its outline if more arrives than was announced.
            const float fraction = std::clamp(float(received) / float(total), 0.0f, 1.0f);
            const PrimRect bar{region->x0, y, region->x0 + int32_t(float(region->x1 - region->x0) * fraction), y + line};
            primRectFill2D(&bar, PATCHBARCOLOR);
            const PrimRect outline{region->x0, y, region->x1, y + line};
            primRectFrame2D(&outline, 1, PATCHBAROUTLINECOLOR);
        }
        return;
    }
    // Ordered by status, starting at 1, so entries must not be moved: status 5 reads index 4, the
    // file that could not be created. Retry marks the failures for which trying later is
    // suggested.
    static const struct {
        int32_t text;
        bool retry;
    } failures[] = {
        {strPATCHFAIL_UNABLE_TO_CONNECT, true},
        {strPATCHFAIL_ERROR_SENDING_REQUEST, true},
        {strPATCHFAIL_ERROR_RECEIVING_HTTP_HEADER, true},
        {strPATCHFAIL_INVALID_FILE_LENGTH, true},
        {strPatchUnableCreateFile, false},
        {strPatchUnableWriteFile, false},
        {strPATCHFAIL_ERROR_RECEIVING_PATCH, true},
        {strPATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD, true},
        {strPatchUserAbort, false},
        {strPATCHFAIL_INVALID_STATUS_REPLY, true},
    };
    const bool known = status >= 1 && status <= int32_t(std::size(failures));
    // A status outside the table, such as 11, is printed as a number and gets the retry advice
    // too. The test for known comes first and guards the index.
    const bool retry = !known || failures[status - 1].retry;
    glfontPrint(region->x0, y, mgMessageBoxColor,
                known ? langStrings[failures[status - 1].text] : mgFormatted(strPatchGeneralError, status).text);
    if (retry) {
        glfontPrint(region->x0, y + line, mgMessageBoxColor, langStrings[strTryLaterDownloadManually]);
        // The first patch server's host is printed for a manual download, or an empty line when
        // none is configured.
        glfontPrint(region->x0, y + 2 * line, mgMessageBoxColor,
                    PATCHSERVER_IPSTRINGS.count > 0 ? PATCHSERVER_IPSTRINGS.hosts[0] : "");
    }
}

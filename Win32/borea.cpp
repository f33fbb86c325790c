// The game's entry points into the online-service glue.
#include "Win32/borea.h"

#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/calllog.h"
#include "core/task.h"
#include "net/chatroom.h"
#include "net/net.h"
#include "net/netglue.h"
#include "platform/time.h"

// Forwards the game's plain function calls to the single glue object in gBorea, and owns that
// object's life. boreaStartup publishes the object only once its thread runs, then raises the pump
// flag and installs boreaServicePipes as the scheduler's hook; boreaShutdown undoes both. In
// between, a call passes its arguments on and hands back the glue's answer, turned into 0 or 1
// where the game expects a number. Without an object, the calls that need one fall through to 0,
// false, null or nothing.
std::atomic<int32_t> boreaPumpOn{0};
std::atomic<int32_t> boreaShutdownReady{0};

// The object stays in a local unique_ptr until its thread has started, so a failed protocol test
// or thread start destroys it on return and leaves gBorea null and the flags below untouched. When
// gBorea is already set, lan and ip are not looked at.
int32_t boreaStartup(int32_t lan, int32_t ip)
{
    if (!gBorea) {
        boreaLogOpen();
        auto glue = std::make_unique<BoreaInterface>(lan != 0, ip != 0);
        if (!glue->ProtocolAvailable()) {
            return 0;
        }
        // Read before StartThread because ReadVerifierKey replaces the key without taking the main
        // lock.
        if (!lan) {
            glue->ReadVerifierKey();
        }
        if (glue->StartThread() == 0) {
            boreaLogPrint("BoreaInterface::StartThread could not start the thread.");
            return 0;
        }
        gBorea = glue.release();
        if (!lan) {
            gBorea->RequestDirectory();
        }
    }
    netMultiplayerGame = 1;
    boreaPumpOn = 1;
    taskPumpHookSet(boreaServicePipes);
    boreaShutdownReady = 0;
    chatRoomClear();
    return 1;
}

// The probe lives on the stack and is gone on return; its thread is not started here. A 0 has two
// causes, an existing object or an unavailable protocol, so it does not by itself prove that the
// protocol is missing.
int32_t boreaCheckProtocol(int32_t lan, int32_t ip)
{
    if (gBorea) {
        return 0;
    }
    BoreaInterface probe(lan != 0, ip != 0);
    return probe.ProtocolAvailable() ? 1 : 0;
}

void boreaShutdown()
{
    CALL_TRACE();
    boreaLogClose();
    if (gBorea) {
        // The thread is stopped before the delete because it must not run on a freed object. The
        // null then makes a second shutdown skip this block.
        gBorea->StopThread();
        delete gBorea;
        gBorea = nullptr;
    }
    netMultiplayerGame = 0;
    boreaPumpOn = 0;
    taskPumpHookSet(nullptr);
    boreaShutdownReady = 0;
}

void boreaWaitShutdownReady()
{
    // At most 100 rounds of 10 ms. Only the sleeps are counted, so time spent servicing the pipes
    // comes on top. If the flag is raised while the third round services them, that round still
    // sleeps and the loop ends with waited at 30.
    for (int waited = 0; waited < 1000 && !boreaShutdownReady; waited += 10) {
        if (boreaPumpOn) {
            boreaServicePipes();
        }
        platSleepMs(10);
    }
    // The outcome is logged before boreaShutdown, which closes the log and clears the flag tested
    // here.
    if (boreaShutdownReady) {
        boreaLogPrint("Borea ready to shut down...shutting down");
    } else {
        boreaLogPrint("Borea timed out waiting for shutdown ready...shutting down");
    }
    boreaShutdown();
}

int32_t boreaServicePipes()
{
    return gBorea ? gBorea->ServicePipes() : 0;
}

void boreaGetMyAddress(NetAddress* out)
{
    *out = gBorea ? gBorea->GetMyAddress() : NetAddress{};
}

void boreaCancelGameStart()
{
    if (gBorea) {
        gBorea->CancelGameStart();
    }
}

bool boreaBehindFirewall()
{
    return gBorea && gBorea->BehindFirewall();
}

void boreaSetGameKey(const uint8_t key[8])
{
    if (gBorea) {
        // The lock is held to the end of this block, so other code that takes the main lock does
        // not meet a half-replaced key.
        BoreaLock hold(gBorea->MainLock());
        gBorea->GameKey().Create(8, key);
    }
}

const uint8_t* boreaGetGameKey()
{
    return gBorea ? gBorea->GameKey().KeyBytes() : nullptr;
}

void boreaCloseRoutingConnection()
{
    if (gBorea) {
        gBorea->CloseRoutingServerConnection(0);
    }
}

void boreaResetGame()
{
    CALL_TRACE(); // main thread
    // The captain is forgotten even without an object or in an IPX session; only the glue's own
    // reset depends on those.
    netCaptainIndex = -1;
    if (gBorea && !gBorea->Ipx()) {
        gBorea->ResetGame();
    }
}

void boreaRequestCreateGame(const uint16_t* name, const uint8_t* advert, uint32_t size)
{
    CALL_TRACE(); // main thread
    if (gBorea) {
        gBorea->RequestCreateGame(name, advert, size);
    }
}

void boreaRequestDeleteGame(const uint16_t* name)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->RequestDeleteGame(name);
    }
}

void boreaRequestReplaceGame(const uint16_t* name, const uint8_t* advert, uint32_t size, int32_t renew)
{
    if (gBorea) {
        gBorea->RequestReplaceGame(name, advert, size, renew != 0);
    }
}

void boreaSendChatBroadcast(uint32_t length, const uint16_t* text)
{
    CALL_TRACE(); // main thread
    if (gBorea) {
        // length counts bytes while text holds 16-bit units: a five-unit text has length 10, and
        // passing 5 would cover only half of it.
        gBorea->RoutingSendChatBroadcast(reinterpret_cast<const uint8_t*>(text), length, 0);
    }
}

void boreaSendChatWhisper(const uint16_t* clientIds, uint32_t count, uint32_t length, const uint16_t* text)
{
    CALL_TRACE(); // main thread
    if (gBorea) {
        gBorea->RoutingSendChatWhisper(clientIds, count, reinterpret_cast<const uint8_t*>(text), length);
    }
}

void boreaLeaveGame(uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    CALL_TRACE(); // main thread
    if (gBorea) {
        gBorea->LeaveGame(kind, bytes, size);
    }
}

void boreaSendLanBroadcast(const uint8_t* bytes, uint32_t size)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->SendLanBroadcast(bytes, size);
    }
}

bool boreaCheckGameStart(const uint8_t* chosenFactory)
{
    return gBorea && gBorea->CheckGameStart(chosenFactory);
}

void boreaConnectToClient(const NetAddress& address)
{
    if (gBorea) {
        gBorea->ConnectToClient(address);
    }
}

void boreaSendPing(const NetAddress& address, int32_t kind)
{
    if (gBorea) {
        gBorea->SendPing(address, kind);
    }
}

int32_t boreaSendPacketToPlayer(const NetAddress& address, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    return gBorea && gBorea->SendPacketTo(&address, kind, bytes, size) ? 1 : 0;
}

int32_t boreaBroadcastPacket(uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    return gBorea && gBorea->BroadcastPacket(kind, bytes, size) ? 1 : 0;
}

int32_t boreaConnectAndSendPacket(const NetAddress& address, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    if (!gBorea) {
        return 0;
    }
    gBorea->ConnectToClient(address);
    // The send alone decides the result; nothing is read back from the connection request above.
    return gBorea->SendPacketTo(&address, kind, bytes, size) ? 1 : 0;
}

int32_t boreaSendPacketToAllOthers(uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    return gBorea && gBorea->SendPacketToAllOthers(kind, bytes, size) ? 1 : 0;
}

// A terminated UTF-16 text of at most units units (to its 0).
static std::u16string boreaTextOf(const uint16_t* text, size_t units)
{
    std::u16string out;
    // The bound is tested before the unit is read, so a full buffer without a 0 is not overrun.
    // With units at 4, the text a, b, 0, c gives "ab"; a null text gives an empty string.
    for (size_t i = 0; text && i < units && text[i]; ++i) {
        out += char16_t(text[i]);
    }
    return out;
}

int32_t boreaStartRoutingServer(const uint16_t* password)
{
    CALL_TRACE();
    if (!gBorea) {
        return 0;
    }
    uint16_t name[NETGLUE_GAME_NAME_CHARS], description[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(name);
    chatRoomDescription(description);
    // Kept in a named local because StartRoutingServer is given its address. A null and an empty
    // password both end up as an empty string here, and so as a null pointer in the call.
    const std::u16string secret = boreaTextOf(password, CHAT_ROOM_PASSWORD_CHARS);
    return gBorea->StartRoutingServer(boreaTextOf(name, NETGLUE_GAME_NAME_CHARS),
                                      boreaTextOf(description, NETGLUE_GAME_NAME_CHARS),
                                      secret.empty() ? nullptr : &secret, false, nullptr);
}

void boreaConnectToRoutingServer(const uint16_t* password)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->ConnectToRoom(boreaTextOf(password, CHAT_ROOM_PASSWORD_CHARS));
    }
}

void boreaRequestDirectory(int32_t skip)
{
    CALL_TRACE();
    if (gBorea && !skip) {
        gBorea->RequestDirectory();
    }
}

// Login, new account and password change are the same Authenticate call and differ only in its
// last two arguments: empty and false, empty and true, new password and false. The texts become
// std::string on the way, so they must not be null.
void boreaLogin(const char* userName, const char* password)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->Authenticate(userName, password, std::string(), false);
    }
}

void boreaCreateAccount(const char* userName, const char* password)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->Authenticate(userName, password, std::string(), true);
    }
}

void boreaChangePassword(const char* userName, const char* password, const char* newPassword)
{
    CALL_TRACE();
    if (gBorea) {
        gBorea->Authenticate(userName, password, newPassword, false);
    }
}

int32_t boreaGetPatch(const char* path, const char* localFile)
{
    CALL_TRACE(); // main thread
    // A static call, so it works without a started glue object. The 0 returned below says nothing
    // about the download.
    BoreaInterface::StartGetPatch(path, localFile);
    return 0;
}

// Login of the glue object, first steps: the verifier key that ships with
// the game, the start of a login, and the auth servers' public-key block,
// which the verifier key must have signed.
//
// The credentials a login is given are kept for the fail-over to the next
// auth server; they never reach the service log or any file.
#include <vector>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/file.h"
#include "lib/crypt/EGKeyData.h"
#include "lib/msg/Auth/TMsgAuth1GetPubKeys.h"
#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "net/mg.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// Takes a login from stored credentials to a verified public-key block, then hands over to
// AuthHandleLogin. Authenticate picks the entry point by what is already known: no server list, no
// key block, or both at hand. AuthGetPubKeyBlock sends the request and AuthHandleGetPubKeysReply
// checks the answer, going on to the login or to AuthFailOver. The login steps share the
// credentials, the server index, the block and one pipe under mMainLock.
constexpr char kVerifierKeyFile[] = "kver.kp";
// A key file larger than this is no key of the service.
constexpr int32_t kVerifierKeyMaxBytes = 4096;

} // namespace

void BoreaInterface::DropAuthPipe(const char* step)
{
    // Authenticate and AuthGetPubKeyBlock call this with the lock already held, so the same thread
    // must be able to take mMainLock again.
    BoreaLock main(mMainLock);
    if (mAuthPipe) {
        boreaLogPrint("NOTE: BoreaInterface::%s Close existing AuthPipe!", step);
        ClosePipe(mAuthPipe);
        mAuthPipe = nullptr;
    }
}

// True means that the caller should try the next server. A non-zero answer from
// mgAuthReplyReceived settles the login instead, so the fail-over state is reset and false comes
// back.
bool BoreaInterface::AuthRefused(const char* step, int32_t status)
{
    boreaLogPrint("BoreaInterface::%s Status = %d", step, int(status));
    if (mgAuthReplyReceived(status)) {
        ResetAuthFailOver();
        return false;
    }
    return true;
}

void BoreaInterface::ReadVerifierKey()
{
    // Dropped first, so that every early return below leaves no key and Authenticate then refuses
    // to start.
    mVerifierKey.reset();
    const int32_t size = fileCheckExists(kVerifierKeyFile, 0) ? fileSizeGet(kVerifierKeyFile, 0) : 0;
    // A missing file counts as size 0 and fails here too. The upper limit also keeps the size
    // within the uint16_t that the key's constructor takes.
    if (size <= 0 || size > kVerifierKeyMaxBytes) {
        boreaLogPrint("FAIL: Unable to read verifier key.");
        return;
    }
    std::vector<uint8_t> bytes(size_t(size), 0);
    if (fileLoadInto(kVerifierKeyFile, bytes.data(), bytes.size(), 0) != size) {
        boreaLogPrint("FAIL: Unable to read verifier key.");
        return;
    }
    try {
        // A trial decode whose result is not used: malformed bytes throw here, before a key is
        // built from them.
        QORCrypt::DecodeEGKey(bytes.data(), bytes.size(), false);
    } catch (const std::exception&) {
        boreaLogPrint("EXCEPTION: Failed to create verifier key.");
        return;
    }
    mVerifierKey = std::make_unique<QORCrypt::EGPublicKey>(uint16_t(size), bytes.data());
}

void BoreaInterface::Authenticate(const std::string& userName, const std::string& password,
                                  const std::string& newPassword, bool createAccount)
{
    BoreaLock main(mMainLock);
    DropAuthPipe("Authenticate");
    if (!mVerifierKey) {
        boreaLogPrint("FAIL: Can't authenticate without verifier key.");
        return;
    }
    // Copies first: the arguments may be the stored credentials themselves.
    std::string user = userName, secret = password, renewed = newPassword;
    // If the caller passed the stored credentials themselves, these wipes clear the arguments too,
    // so userName, password and newPassword must not be read below this point.
    QORCrypt::WipeText(mUserName);
    QORCrypt::WipeText(mPassword);
    QORCrypt::WipeText(mNewPassword);
    mUserName.swap(user);
    mPassword.swap(secret);
    mNewPassword.swap(renewed);
    QORCrypt::WipeText(secret);
    QORCrypt::WipeText(renewed);
    mCreateAccount = createAccount;
    ApplyFirewallOption();
    if (mAuthCount == 0) {
        // Set before the directory request goes out, so the flag is already in place when an
        // answer comes. The lock is released before RequestDirectory is called.
        mAuthPending = true;
        main.Leave();
        RequestDirectory();
    } else if (mPubKeyBlock) {
        AuthHandleLogin();
    } else {
        AuthGetPubKeyBlock();
    }
}

void BoreaInterface::AuthGetPubKeyBlock()
{
    BoreaLock main(mMainLock);
    DropAuthPipe("AuthGetPubKeyBlock");
    if (mAuthCount == 0) {
        boreaLogPrint("FAIL: No auth server to talk to.");
        return;
    }
    // Wraps an index that has moved past the end: 3 with three servers becomes 0. The test for
    // zero servers above also keeps this from dividing by zero.
    mAuthIndex %= mAuthCount;
    // With the old block gone, a new Authenticate cannot go straight to the login before a fresh
    // block has been verified.
    mPubKeyBlock.reset();
    boreaGuarded("AuthGetPubKeyBlock", [&] {
        TMsgAuth1GetPubKeys request(kAuth1ServiceType);
        request.Encode();
        mAuthPipe = SendMsg(mAuthServers[size_t(mAuthIndex)], request, SOCKET_TCP, 5);
    });
}

void BoreaInterface::AuthHandleGetPubKeysReply(SocketPipe*, const TMessage& message)
{
    boreaLogPrint("BoreaInterface::AuthHandleGetPubKeysReply Got PubKeysReply message");
    BoreaLock main(mMainLock);
    mAuthPipe = nullptr;
    if (!mVerifierKey) {
        boreaLogPrint("BoreaInterface::AuthHandleGetPubKeysReply FAIL: Don't have verifier key.");
        return;
    }
    // Both flags stay false when the refusal was settled by mgAuthReplyReceived; then neither the
    // fail-over nor the login runs below.
    bool nextServer = false, verified = false;
    const bool read = boreaGuarded("AuthHandleGetPubKeysReply", [&] {
        TMsgAuth1GetPubKeysReply reply(message);
        reply.Decode();
        if (reply.Status() < 0) {
            nextServer = AuthRefused("AuthHandleGetPubKeysReply", reply.Status());
            return;
        }
        auto block = std::make_unique<QORAuth::Auth1PublicKeyBlock>(reply.RawBuffer(), reply.RawBufferLength());
        if (block->RawLength() == 0 || !block->Verify(*mVerifierKey)) {
            boreaLogPrint("FAIL: BoreaInterface::AuthHandleGetPubKeysReply Invalid public key block.");
            nextServer = true;
            return;
        }
        // Stored only after the signature check, because Authenticate takes a non-null block as
        // ready for login.
        mPubKeyBlock = std::move(block);
        verified = true;
    });
    // An exception can leave nextServer false, so a failed read is tested separately and also
    // moves on to the next server.
    if (!read || nextServer) {
        AuthFailOver();
    } else if (verified) {
        ResetAuthFailOver();
        AuthHandleLogin();
    }
}

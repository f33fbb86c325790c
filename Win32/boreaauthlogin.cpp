// Login of the glue object with an auth server: the login request under a
// fresh session key, the challenge and its answer, the login reply with the
// certificate and private key, and the timed refresh of the certificate.
//
// A failure that concerns the server (an unreadable reply, a bad block, a
// seed of the wrong size) moves on to the next auth server; a failure of
// the client's own material stops without a retry.
#include <algorithm>
#include <ctime>

#include "Win32/boreaauthmaterial.h"
#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/common/StringConv.h"
#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"
#include "net/mg.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// The certificate is refreshed this long before it expires, and never
// sooner than the shortest wait after it was issued.
constexpr int64_t kRefreshLeadSeconds = 120;
constexpr int64_t kRefreshShortestSeconds = 30;

// A narrow credential as the request carries it; the caller wipes it.
std::u16string boreaWide(const std::string& text)
{
    return QORCommon::StringToWString(text);
}

std::vector<uint8_t> boreaBytes(const std::array<uint8_t, 8>& value)
{
    return {value.begin(), value.end()};
}

} // namespace

int32_t boreaRefreshDelayMs(uint32_t issueTime, uint32_t expireTime)
{
    const int64_t seconds = int64_t(expireTime) - int64_t(issueTime) - kRefreshLeadSeconds;
    return int32_t(std::clamp<int64_t>(seconds, kRefreshShortestSeconds, INT32_MAX / 1000) * 1000);
}

void BoreaInterface::AuthHandleLogin()
{
    BoreaLock main(mMainLock);
    if (mAuthCount == 0) {
        boreaLogPrint("FAIL: No auth server to talk to.");
        return;
    }
    mAuthIndex %= mAuthCount;
    DropAuthPipe("AuthHandleLogin");
    if (!mPubKeyBlock) {
        boreaLogPrint("FAIL: AuthHandleLogin - Don't have public key block.");
        return;
    }
    const SocketAddress& server = mAuthServers[size_t(mAuthIndex)];
    boreaGuarded("AuthHanleLogin", [&] {
        TMsgAuth1LoginRequestOV request;
        request.SetKeyBlockId(mPubKeyBlock->BlockId());
        request.SetNeedPrivateKey(!mPrivateKey);
        request.SetCreateAccount(mCreateAccount);
        request.SetUserName(boreaWide(mUserName));
        request.SetCommunityName(u"Ostravine");
        std::u16string secret = boreaWide(mPassword), renewed = boreaWide(mNewPassword);
        request.SetPassword(secret);
        request.SetNewPassword(renewed);
        QORCrypt::WipeText(secret);
        QORCrypt::WipeText(renewed);
        const BoreaLoginMaterial& material = boreaLoginMaterial();
        request.SetOpaqueBlockA(boreaBytes(material.opaqueA()));
        request.SetOpaqueBlockB(boreaBytes(material.opaqueB(server)));

        mAuthSessionKey = std::make_unique<QORCrypt::BFSymmetricKey>();
        mAuthSessionKey->Create(8);
        if (!mAuthSessionKey->IsValid()) {
            boreaLogPrint("EXCEPTION: AuthHandleLogin unable to create session key.");
            mAuthSessionKey.reset();
            return;
        }
        if (!request.BuildBuffer(*mPubKeyBlock, *mAuthSessionKey)) {
            boreaLogPrint("EXCEPTION: Unable to build AuthLogin message.");
            mAuthSessionKey.reset();
            return;
        }
        request.Encode();
        mAuthPipe = SendMsg(server, request, SOCKET_TCP, 5);
    });
}

void BoreaInterface::AuthHandleChallenge(SocketPipe*, const TMessage& message)
{
    boreaLogPrint("BoreaInterface::AuthHandleChallenge");
    BoreaLock main(mMainLock);
    if (!mAuthSessionKey) {
        boreaLogPrint("FAIL: Don't have auth session key.");
        return;
    }
    bool nextServer = false;
    const bool read = boreaGuarded("AuthHandleChallenge", [&] {
        TMsgAuth1ChallengeOV challenge(message);
        challenge.Decode();
        const QORCrypt::ByteBlock seed = mAuthSessionKey->Decrypt(challenge.RawBuffer(), challenge.RawBufferLength());
        if (seed.Empty()) {
            boreaLogPrint("FAIL: Unable to decrypt challenge seed.");
            nextServer = true;
            return;
        }
        std::array<uint8_t, 16> seedBytes{};
        if (seed.length != seedBytes.size()) {
            boreaLogPrint("FAIL: Challenge seed length != 16 bytes.");
            nextServer = true;
            return;
        }
        std::copy_n(seed.data.get(), seedBytes.size(), seedBytes.begin());
        std::array<uint8_t, 32> answer = boreaLoginMaterial().challengeAnswer(seedBytes);
        const QORCrypt::ByteBlock sealed = mAuthSessionKey->Encrypt(answer.data(), uint32_t(answer.size()));
        answer.fill(0);
        seedBytes.fill(0);
        if (sealed.Empty()) {
            boreaLogPrint("FAIL: Unable to encrypt challenge reply.");
            return;
        }
        TMsgAuth1ConfirmOV confirm;
        confirm.SetRawBuffer(sealed.data.get(), uint16_t(sealed.length));
        confirm.Encode();
        if (!SendMsg(mAuthPipe, confirm, 4)) {
            boreaLogPrint("FAIL: Unable to send Auth1LoginConfirm message.");
        }
    });
    if (!read || nextServer) {
        AuthFailOver();
    }
}

bool BoreaInterface::AuthTakeLoginBlocks(const TMsgAuth1LoginReply& reply)
{
    if (const CryptoPP::SecByteBlock* block = reply.KeyBlock(3)) {
        auto renewed = std::make_unique<QORAuth::Auth1PublicKeyBlock>(block->BytePtr(), uint16_t(block->size()));
        if (renewed->RawLength() == 0 || !mVerifierKey || !renewed->Verify(*mVerifierKey)) {
            boreaLogPrint("FAIL: Failed to verify new public key block.");
            mPubKeyBlock.reset();
            return false;
        }
        mPubKeyBlock = std::move(renewed);
    }
    mCertificate.reset();
    const CryptoPP::SecByteBlock* certificateBlock = reply.KeyBlock(1);
    if (!certificateBlock) {
        boreaLogPrint("FAIL: Didn't get certificate.");
        return false;
    }
    auto certificate =
        std::make_unique<QORAuth::Auth1Certificate>(certificateBlock->BytePtr(), uint16_t(certificateBlock->size()));
    if (certificate->RawLength() == 0 || !mPubKeyBlock->VerifyFamilyBuffer(*certificate)) {
        boreaLogPrint("FAIL: Couldn't verify certificate from auth server.");
        return false;
    }
    mClockOffset = int32_t(int64_t(certificate->IssueTime()) - int64_t(std::time(nullptr)));
    if (const CryptoPP::SecByteBlock* privateBlock = reply.KeyBlock(2)) {
        mPrivateKey = std::make_unique<QORCrypt::EGPrivateKey>(uint16_t(privateBlock->size()), privateBlock->BytePtr());
    } else if (!mPrivateKey) {
        boreaLogPrint("FAIL: Didn't get private key from auth server.");
        return false;
    }
    mCertificate = std::move(certificate);
    return true;
}

void BoreaInterface::AuthHandleLoginReply(SocketPipe*, const TMessage& message)
{
    boreaLogPrint("BoreaInterface::AuthHandleLoginReply.");
    BoreaLock main(mMainLock);
    mAuthPipe = nullptr;
    if (!mPubKeyBlock) {
        boreaLogPrint("FAIL: AuthHandleLogin - Don't have public key block.");
        return;
    }
    if (!mAuthSessionKey) {
        boreaLogPrint("FAIL: Don't have auth session key.");
        return;
    }
    bool nextServer = false, loggedIn = false;
    const bool read = boreaGuarded("AuthHandleLoginReply", [&] {
        const TMsgAuth1LoginReply reply(message, mAuthSessionKey.get(), false);
        if (reply.Status() < 0) {
            nextServer = AuthRefused("AuthHandleLoginReply", reply.Status());
            return;
        }
        nextServer = !AuthTakeLoginBlocks(reply);
        loggedIn = !nextServer;
    });
    if (!read || nextServer) {
        AuthFailOver();
        return;
    }
    if (!loggedIn) {
        return;
    }
    ResetAuthFailOver();
    const int32_t delay = boreaRefreshDelayMs(mCertificate->IssueTime(), mCertificate->ExpireTime());
    if (mTimerPipe) {
        mTimerPipe->AddInCmd(new TimerCmd(delay, false));
    }
    boreaLogPrint("BoreaInterface::AuthHandleLoginReply Certificate refresh in %d s.", int(delay / 1000));
    if (!mNewPassword.empty()) {
        QORCrypt::WipeText(mPassword);
        mPassword.swap(mNewPassword);
    }
    mCreateAccount = false;
    mgAuthReplyReceived(0);
}

void BoreaInterface::AuthHandleRefresh()
{
    BoreaLock main(mMainLock);
    if (!mPubKeyBlock) {
        boreaLogPrint("FAIL: Don't have public key block,");
        return;
    }
    if (mAuthCount == 0) {
        boreaLogPrint("FAIL: No auth server to talk to.");
        return;
    }
    mAuthIndex %= mAuthCount;
    DropAuthPipe("AuthHandleRefresh");
    const SocketAddress& server = mAuthServers[size_t(mAuthIndex)];
    boreaGuarded("AuthHanleRefresh", [&] {
        const uint16_t now = uint16_t(uint64_t(std::time(nullptr)));
        const std::array<uint8_t, 8> opaque = boreaLoginMaterial().opaqueB(server);
        uint8_t block[10] = {uint8_t(now), uint8_t(now >> 8)};
        std::copy(opaque.begin(), opaque.end(), block + 2);
        const QORCrypt::ByteBlock sealed = mPubKeyBlock->EncryptRawBuffer(block, sizeof block);
        if (sealed.Empty()) {
            boreaLogPrint("FAIL: Couldn't encrypt block with auth public key.");
            return;
        }
        TMsgAuth1RefreshOV refresh;
        refresh.SetKeyBlockId(mPubKeyBlock->BlockId());
        refresh.SetKeyBuffer(sealed.data.get(), sealed.length);
        refresh.SetDataBuffer(nullptr, 0);
        refresh.Encode();
        mAuthPipe = SendMsg(server, refresh, SOCKET_TCP, 5);
    });
}

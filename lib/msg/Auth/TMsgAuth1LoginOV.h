// The login exchange with the authentication server (service 201):
//
//   30 login request  client to server  login base layout (TMsgAuth1LoginBase2.h)
//   31 refresh        client to server  login base layout
//   32 challenge      server to client  u16 length n, n bytes under the session key
//   33 confirm        client to server  u16 length n, n bytes under the session key
//
// Login record: the plaintext of the request's data buffer, no header:
//   u16 keyBlockId (again), u8 needPrivateKey, u8 createAccount,
//   wide strings userName, communityName, password, newPassword, extraText
//   (each a u16 count of UTF-16 units, then the units),
//   u16 length a, a bytes of opaque block A, u16 length b, b bytes of opaque block B.
// The record holds the password: it is built in a buffer that is wiped, the
// request keeps only its ciphertext, and the password fields are wiped when
// the request is.
#pragma once
#include <string>
#include <vector>

#include "lib/auth/Auth1PublicKeyBlock.h"
#include "lib/crypt/BFSymmetricKey.h"
#include "lib/msg/Auth/TMsgAuth1LoginBase2.h"
#include "lib/msg/Auth/TMsgAuthRawBufferBase.h"

namespace QORMsg {

inline constexpr uint32_t kAuth1ServiceType = 201;

class TMsgAuth1LoginRequestOV : public TMsgAuth1LoginBase2 {
public:
    static constexpr uint32_t kMessageType = 30;

    TMsgAuth1LoginRequestOV();
    explicit TMsgAuth1LoginRequestOV(const TMessage& received);
    TMsgAuth1LoginRequestOV(const TMsgAuth1LoginRequestOV& other) = default;
    TMsgAuth1LoginRequestOV& operator=(const TMsgAuth1LoginRequestOV&) = delete;
    ~TMsgAuth1LoginRequestOV() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    // The layout, then anything but 201/30 is refused.
    void Decode() override;
    const uint8_t* Encode() override;
    // Lengths and names; the passwords as a fixed mask.
    void Dump(std::ostream& out) const override;

    // The session key under the block's first key into the key buffer, the
    // login record under the session key into the data buffer.  False (both
    // buffers empty) when the block holds no record or no keys, a field is
    // longer than its length field, or a cipher fails.
    bool BuildBuffer(const QORAuth::Auth1PublicKeyBlock& block, QORCrypt::BFSymmetricKey& sessionKey);

    bool NeedPrivateKey() const { return mNeedPrivateKey; }
    void SetNeedPrivateKey(bool need) { mNeedPrivateKey = need; }
    bool CreateAccount() const { return mCreateAccount; }
    void SetCreateAccount(bool create) { mCreateAccount = create; }
    const std::u16string& UserName() const { return mUserName; }
    void SetUserName(const std::u16string& name) { mUserName = name; }
    const std::u16string& CommunityName() const { return mCommunityName; }
    void SetCommunityName(const std::u16string& name) { mCommunityName = name; }
    // The old value is wiped.
    void SetPassword(const std::u16string& password);
    void SetNewPassword(const std::u16string& password);
    const std::u16string& ExtraText() const { return mExtraText; }
    void SetExtraText(const std::u16string& text) { mExtraText = text; }
    const std::vector<uint8_t>& OpaqueBlockA() const { return mOpaqueBlockA; }
    void SetOpaqueBlockA(const std::vector<uint8_t>& block) { mOpaqueBlockA = block; }
    const std::vector<uint8_t>& OpaqueBlockB() const { return mOpaqueBlockB; }
    void SetOpaqueBlockB(const std::vector<uint8_t>& block) { mOpaqueBlockB = block; }

private:
    bool mNeedPrivateKey = false;
    bool mCreateAccount = false;
    std::u16string mUserName;
    std::u16string mCommunityName;
    std::u16string mPassword;
    std::u16string mNewPassword;
    std::u16string mExtraText;
    std::vector<uint8_t> mOpaqueBlockA;
    std::vector<uint8_t> mOpaqueBlockB;
};

class TMsgAuth1RefreshOV : public TMsgAuth1LoginBase2 {
public:
    static constexpr uint32_t kMessageType = 31;

    TMsgAuth1RefreshOV();
    explicit TMsgAuth1RefreshOV(const TMessage& received);
    TMsgAuth1RefreshOV(const TMsgAuth1RefreshOV& other) = default;
    TMsgAuth1RefreshOV& operator=(const TMsgAuth1RefreshOV&) = delete;

    std::unique_ptr<TRawMsg> Clone() const override;
    // The layout, then anything but 201/31 is refused.
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
};

// A login step whose body is one raw buffer, of one message type of service 201.
class TMsgAuth1RawOV : public TMsgAuthRawBufferBase {
public:
    // The type is required; anything else is refused with the class's text.
    void Decode() override;
    // Service 201, the message's own type, the raw buffer.
    const uint8_t* Encode() override;

protected:
    TMsgAuth1RawOV(uint32_t messageType, const char* refusal);
    TMsgAuth1RawOV(const TMessage& received, uint32_t messageType, const char* refusal);
    TMsgAuth1RawOV(const TMsgAuth1RawOV& other) = default;

private:
    uint32_t mMessageType;
    const char* mRefusal;
};

class TMsgAuth1ChallengeOV : public TMsgAuth1RawOV {
public:
    static constexpr uint32_t kMessageType = 32;

    // A challenge for a server to send.
    TMsgAuth1ChallengeOV();
    explicit TMsgAuth1ChallengeOV(const TMessage& received);
    TMsgAuth1ChallengeOV(const TMsgAuth1ChallengeOV& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
};

class TMsgAuth1ConfirmOV : public TMsgAuth1RawOV {
public:
    static constexpr uint32_t kMessageType = 33;

    TMsgAuth1ConfirmOV();
    explicit TMsgAuth1ConfirmOV(const TMessage& received);
    TMsgAuth1ConfirmOV(const TMsgAuth1ConfirmOV& other) = default;

    std::unique_ptr<TRawMsg> Clone() const override;
};

} // namespace QORMsg

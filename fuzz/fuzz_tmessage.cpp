// Feeds arbitrary bytes to the service-message readers as a received
// message: its first byte picks the form (an encrypted form is opened with a
// fixed session key first), then fields are read in an order the bytes
// choose until the message ends.  Every read past the end must throw
// BadMsgException; nothing else may escape.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "lib/common/EventLog.h"
#include "lib/crypt/BFSymmetricKey.h"
#include "lib/msg/tmessage.h"

using namespace QORMsg;

[[maybe_unused]] static const int kEventLogOff = [] {
    QORCommon::EventLogSetFile("");
    return 0;
}();

static std::unique_ptr<BaseMessage> receivedMessage(const uint8_t* data, size_t size)
{
    static const uint8_t keyBytes[] = {7, 6, 5, 4, 3, 2, 1, 0};
    static QORCrypt::BFSymmetricKey key(sizeof keyBytes, keyBytes);
    WireForm form = WireFormOf(data[0]);
    if (form == WireForm::EncryptedMini || form == WireForm::EncryptedSmall) {
        // Header byte, optional u16 session id, ciphertext (whole 8-byte
        // blocks, so a session id is there when the rest is not).
        size_t skip = (size - 1) % 8 != 0 ? 3 : 1;
        if (size <= skip) {
            return nullptr;
        }
        QORCrypt::ByteBlock plain = key.Decrypt(data + skip, uint32_t(size - skip));
        if (plain.Empty()) {
            return nullptr;
        }
        std::vector<uint8_t> rebuilt = {uint8_t(form == WireForm::EncryptedMini ? 3 : 5)};
        rebuilt.insert(rebuilt.end(), plain.data.get(), plain.data.get() + plain.length);
        if (form == WireForm::EncryptedMini) {
            return std::make_unique<MiniMessage>(uint32_t(rebuilt.size()), rebuilt.data());
        }
        return std::make_unique<SmallMessage>(uint32_t(rebuilt.size()), rebuilt.data());
    }
    switch (form) {
    case WireForm::Mini: return std::make_unique<MiniMessage>(uint32_t(size), data);
    case WireForm::Small: return std::make_unique<SmallMessage>(uint32_t(size), data);
    case WireForm::TMessage: return std::make_unique<TMessage>(uint32_t(size), data);
    default: return nullptr;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > BaseMessage::kMaxLength) {
        return 0;
    }
    std::unique_ptr<BaseMessage> message = receivedMessage(data, size);
    if (!message) {
        return 0;
    }
    std::ostringstream dump;
    message->Dump(dump);
    BadMsgException described(*message, 1, "fuzz");
    described.SetLogged(false);
    try {
        message->Decode();
        for (uint32_t step = 0;; ++step) {
            uint32_t before = message->RemainingBytes();
            switch ((data[step % size] + step) % 7) {
            case 0: message->ReadU8(); break;
            case 1: message->ReadU16(); break;
            case 2: message->ReadU32(); break;
            case 3: message->ReadNarrowString(); break;
            case 4: message->ReadWideString(); break;
            case 5: message->ReadBytes(data[step % size] % 9); break;
            default: {
                std::u16string wide;
                message->ReadWideString(wide);
                break;
            }
            }
            if (message->RemainingBytes() > before) {
                std::abort();
            }
        }
    } catch (BadMsgException& e) {
        e.SetLogged(false);
    }
    return 0;
}

// Factory message 5/14 (small): asks a factory server to start a server
// process (a routing server for a chat room or a game).  The body is the
// start-process body (SMsgFactStartProcessBase.h) with the command line as
// a wide string.  The command line may hold a room password, so the dump of
// this message is private.
#pragma once
#include <string>

#include "lib/msg/Fact/SMsgFactStartProcessBase.h"

namespace QORMsg {

class SMsgFactStartProcessUnicode : public SMsgFactStartProcessBase {
public:
    static constexpr uint16_t kServiceType = 5;
    static constexpr uint16_t kMessageType = 14;

    SMsgFactStartProcessUnicode();
    explicit SMsgFactStartProcessUnicode(const SmallMessage& received);
    SMsgFactStartProcessUnicode(const SMsgFactStartProcessUnicode& other) = default;
    SMsgFactStartProcessUnicode& operator=(const SMsgFactStartProcessUnicode& other) = default;
    ~SMsgFactStartProcessUnicode() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    bool DumpIsPrivate() const override { return true; }
    void EncodeCommandLine() override;
    void DecodeCommandLine() override;

    const std::u16string& CommandLine() const { return mCommandLine; }
    void SetCommandLine(const std::u16string& line) { mCommandLine = line; }

private:
    std::u16string mCommandLine;
};

} // namespace QORMsg

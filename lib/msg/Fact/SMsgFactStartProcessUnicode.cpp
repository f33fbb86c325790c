#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Fact\\SMsgFactStartProcessUnicode";

SMsgFactStartProcessUnicode::SMsgFactStartProcessUnicode()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgFactStartProcessUnicode::SMsgFactStartProcessUnicode(const SmallMessage& received)
    : SMsgFactStartProcessBase(received)
{
    SMsgFactStartProcessUnicode::Decode();
}

SMsgFactStartProcessUnicode::~SMsgFactStartProcessUnicode() = default;

std::unique_ptr<TRawMsg> SMsgFactStartProcessUnicode::Clone() const
{
    return std::make_unique<SMsgFactStartProcessUnicode>(*this);
}

void SMsgFactStartProcessUnicode::EncodeCommandLine()
{
    WriteWideField(*this, mCommandLine, kSourceFile, "Command line");
}

void SMsgFactStartProcessUnicode::DecodeCommandLine()
{
    ReadWideString(mCommandLine);
}

void SMsgFactStartProcessUnicode::Decode()
{
    RewindToBody();
    DecodeBody();
    if (ServiceType() != kServiceType || MessageType() != kMessageType) {
        throw BadMsgException(*this, 81, kSourceFile, "Not a FactStartProcessUnicode message.");
    }
}

const uint8_t* SMsgFactStartProcessUnicode::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    EncodeBody(kSourceFile);
    return Bytes();
}

} // namespace QORMsg

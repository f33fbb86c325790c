#include "lib/msg/Fact/SMsgFactStartProcessBase.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

SMsgFactStartProcessBase::SMsgFactStartProcessBase() = default;

SMsgFactStartProcessBase::SMsgFactStartProcessBase(const SmallMessage& received) : SmallMessage(received) {}

SMsgFactStartProcessBase::~SMsgFactStartProcessBase() = default;

void SMsgFactStartProcessBase::EncodeBody(const char* file)
{
    WriteLongBytes(*this, mProcessName, file, "Process name");
    WriteU8(mCommandLineFlag ? 1 : 0);
    EncodeCommandLine();
    WriteU32(mNumber);
    WriteLongBytes(*this, mNarrowText, file, "Narrow text");
    WriteWideField(*this, mFirstWideText, file, "Wide text");
    WriteWideField(*this, mSecondWideText, file, "Wide text");
    WriteU8(mFirstFlag ? 1 : 0);
    WriteU8(mSecondFlag);
    CheckLengthField(*this, mPorts.size(), 0xFF, file, "Port list");
    WriteU8(uint8_t(mPorts.size()));
    for (uint16_t port : mPorts) {
        WriteU16(port);
    }
    CheckLengthField(*this, mTexts.size(), 0xFFFF, file, "Text list");
    WriteU16(uint16_t(mTexts.size()));
    for (const std::string& text : mTexts) {
        WriteLongBytes(*this, text, file, "Text");
    }
}

void SMsgFactStartProcessBase::DecodeBody()
{
    ReadNarrowString(mProcessName);
    mCommandLineFlag = ReadU8() != 0;
    DecodeCommandLine();
    mNumber = ReadU32();
    ReadNarrowString(mNarrowText);
    mNarrowTextEmpty = mNarrowText.empty();
    ReadWideString(mFirstWideText);
    ReadWideString(mSecondWideText);
    mFirstFlag = ReadU8() != 0;
    mSecondFlag = ReadU8();
    uint8_t ports = ReadU8();
    for (uint32_t i = 0; i < ports; ++i) {
        mPorts.insert(ReadU16());
    }
    uint16_t texts = ReadU16();
    for (uint32_t i = 0; i < texts; ++i) {
        std::string text;
        ReadNarrowString(text);
        mTexts.insert(text.substr(0, text.find(':')));
    }
}

} // namespace QORMsg

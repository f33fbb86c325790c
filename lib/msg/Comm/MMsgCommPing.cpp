#include "lib/msg/Comm/MMsgCommPing.h"

#include "lib/common/TickCount.h"
#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Comm\\MMsgCommPing";

// ---------------------------------------------------------------- 1/5

MMsgCommPing::MMsgCommPing(bool extended) : mExtended(extended)
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

MMsgCommPing::MMsgCommPing(const MiniMessage& received) : MiniMessage(received), mExtended(false)
{
    MMsgCommPing::Decode();
}

MMsgCommPing::~MMsgCommPing() = default;

std::unique_ptr<TRawMsg> MMsgCommPing::Clone() const
{
    return std::make_unique<MMsgCommPing>(*this);
}

void MMsgCommPing::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a MiniCommPing message.", kSourceFile, 115);
    mStartTick = ReadU32();
    mExtended = ReadU8() != 0;
}

const uint8_t* MMsgCommPing::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU32(QORCommon::TickCount());
    WriteU8(mExtended ? 1 : 0);
    return Bytes();
}

// ---------------------------------------------------------------- 1/6

MMsgCommPingReply::MMsgCommPingReply(bool extended) : mExtended(extended)
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

MMsgCommPingReply::MMsgCommPingReply(const MiniMessage& received) : MiniMessage(received), mExtended(false)
{
    MMsgCommPingReply::Decode();
}

MMsgCommPingReply::~MMsgCommPingReply() = default;

std::unique_ptr<TRawMsg> MMsgCommPingReply::Clone() const
{
    return std::make_unique<MMsgCommPingReply>(*this);
}

uint32_t MMsgCommPingReply::RoundTrip(uint32_t start, uint32_t now)
{
    return now >= start ? now - start : now - start - 1;
}

void MMsgCommPingReply::ClearExtendedFields()
{
    for (std::string& text : mTexts) {
        text.clear();
    }
    mFileTime = 0;
    mProgramPath.clear();
    mProcessId = 0;
    mFlag = false;
}

void MMsgCommPingReply::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a MiniCommPingReply message.", kSourceFile, 292);
    mStartTick = ReadU32();
    mRoundTrip = RoundTrip(mStartTick, QORCommon::TickCount());
    mExtended = RemainingBytes() > 0;
    ClearExtendedFields();
    if (!mExtended) {
        return;
    }
    ReadNarrowString(mTexts[0]);
    ReadNarrowString(mTexts[1]);
    mFileTime = ReadU32();
    ReadNarrowString(mProgramPath);
    mProcessId = ReadU32();
    ReadNarrowString(mTexts[2]);
    mFlag = ReadU8() != 0;
    if (RemainingBytes() > 0) {
        ReadNarrowString(mTexts[3]);
        ReadNarrowString(mTexts[4]);
    }
}

const uint8_t* MMsgCommPingReply::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU32(mStartTick);
    if (mExtended) {
        WriteLongBytes(*this, mTexts[0], kSourceFile, "Text");
        WriteLongBytes(*this, mTexts[1], kSourceFile, "Text");
        WriteU32(mFileTime);
        WriteLongBytes(*this, mProgramPath, kSourceFile, "Program path");
        WriteU32(mProcessId);
        WriteLongBytes(*this, mTexts[2], kSourceFile, "Text");
        WriteU8(mFlag ? 1 : 0);
        WriteLongBytes(*this, mTexts[3], kSourceFile, "Text");
        WriteLongBytes(*this, mTexts[4], kSourceFile, "Text");
    }
    return Bytes();
}

} // namespace QORMsg

/*
 * Converts the register request and its reply between fields and bytes. In both classes the
 * constructor that takes a received message decodes at once, and Encode mirrors the field order of
 * Decode. The reply keeps its status in the base class, and that status decides whether a client
 * id is on the wire, so it has to be handled before the id.
 */
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingRegisterClient";

enum : uint8_t { kBecomeHost = 1, kBecomeSpectator = 2, kSetupChat = 4 };

static const char* trueFalse(bool flag)
{
    return flag ? "true" : "false";
}

MMsgRoutingRegisterClient::MMsgRoutingRegisterClient() : RoutingServerMessage(kMessageType) {}

MMsgRoutingRegisterClient::MMsgRoutingRegisterClient(const MiniMessage& received) : RoutingServerMessage(received)
{
    MMsgRoutingRegisterClient::Decode();
}

MMsgRoutingRegisterClient::~MMsgRoutingRegisterClient() = default;

std::unique_ptr<TRawMsg> MMsgRoutingRegisterClient::Clone() const
{
    return std::make_unique<MMsgRoutingRegisterClient>(*this);
}

void MMsgRoutingRegisterClient::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingRegisterClient message.", kSourceFile, 104);
    ReadClientName(mClientName);
    ReadWideText(mPassword);
    // One byte holds three flags. A value of 5 (1 + 4) means become host and setup chat, without
    // spectator. Bits above these three are ignored and are lost when the message is encoded
    // again.
    uint8_t flags = ReadU8();
    mBecomeHost = (flags & kBecomeHost) != 0;
    mBecomeSpectator = (flags & kBecomeSpectator) != 0;
    mSetupChat = (flags & kSetupChat) != 0;
}

const uint8_t* MMsgRoutingRegisterClient::Encode()
{
    BeginEncode(kMessageType);
    WriteClientName(mClientName);
    WriteWideText(mPassword);
    WriteU8(uint8_t((mBecomeHost ? kBecomeHost : 0) | (mBecomeSpectator ? kBecomeSpectator : 0) |
                    (mSetupChat ? kSetupChat : 0)));
    return Bytes();
}

void MMsgRoutingRegisterClient::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Client Name: ";
    DumpBytes(out, mClientName);
    out << std::endl;
    out << "  Password: ********" << std::endl;
    out << "  Become Host?: " << trueFalse(mBecomeHost) << std::endl;
    out << "  Become Spectator?: " << trueFalse(mBecomeSpectator) << std::endl;
    out << "  Setup Chat?: " << trueFalse(mSetupChat) << std::endl;
}

MMsgRoutingRegisterClientReply::MMsgRoutingRegisterClientReply() : MMsgRoutingStatusReply(kMessageType) {}

MMsgRoutingRegisterClientReply::MMsgRoutingRegisterClientReply(const MiniMessage& received)
    : MMsgRoutingStatusReply(received, false)
{
    MMsgRoutingRegisterClientReply::Decode();
}

MMsgRoutingRegisterClientReply::~MMsgRoutingRegisterClientReply() = default;

std::unique_ptr<TRawMsg> MMsgRoutingRegisterClientReply::Clone() const
{
    return std::make_unique<MMsgRoutingRegisterClientReply>(*this);
}

void MMsgRoutingRegisterClientReply::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingRegisterClientReply message.", kSourceFile, 198);
    SetStatus(int16_t(ReadU16()));
    ReadClientName(mHostName);
    ReadWideText(mHostComment);
    // With a nonzero status no id follows, so reading one would run past the fields. Setting 0
    // also clears an id left by an earlier Decode on the same object.
    mClientId = Status() == 0 ? ReadClientId() : 0;
}

const uint8_t* MMsgRoutingRegisterClientReply::Encode()
{
    BeginEncode(kMessageType);
    WriteU16(uint16_t(Status()));
    WriteClientName(mHostName);
    WriteWideText(mHostComment);
    // Must stay the same test as in Decode. An id set alongside a nonzero status stays in the
    // object but is not sent.
    if (Status() == 0) {
        WriteClientId(mClientId);
    }
    return Bytes();
}

void MMsgRoutingRegisterClientReply::Dump(std::ostream& out) const
{
    DumpStatus(out);
    // The host name and comment are decoded for any status, yet they are printed just for status
    // 0, together with the id.
    if (Status() == 0) {
        out << "  ClientId: " << mClientId << std::endl;
        out << "  Host Name: ";
        DumpBytes(out, mHostName);
        out << std::endl;
        out << "  Host Comment: ";
        DumpWide(out, mHostComment);
        out << std::endl;
    }
}

} // namespace QORMsg

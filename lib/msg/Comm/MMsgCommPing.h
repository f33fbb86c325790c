// Common messages 1/5 and 1/6 (mini): a ping and its reply, which give the
// round-trip time to a server or a peer.
//
// 1/5 ping, 5 bytes:
//   u32 start tick   the sender's tick count when it encoded the ping
//   u8  extended     1 asks for an extended reply
// 1/6 ping reply:
//   u32 start tick   copied from the ping it answers
//   extended replies only, in this order: narrow texts 1 and 2; u32 program
//   file time; narrow program path; u32 process id; narrow text 3; u8 flag;
//   narrow texts 4 and 5 (those two may be left out)
// A reply is extended when anything follows the start tick.  This client
// reads extended replies but only ever answers with the plain form: it
// never tells a peer its program path or process id.
#pragma once
#include <array>
#include <string>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class MMsgCommPing : public MiniMessage {
public:
    static constexpr uint8_t kServiceType = 1;
    static constexpr uint8_t kMessageType = 5;

    explicit MMsgCommPing(bool extended = false);
    explicit MMsgCommPing(const MiniMessage& received);
    MMsgCommPing(const MMsgCommPing& other) = default;
    MMsgCommPing& operator=(const MMsgCommPing& other) = default;
    ~MMsgCommPing() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    // Writes the current tick count (not the stored start tick).
    const uint8_t* Encode() override;

    uint32_t StartTick() const { return mStartTick; }
    void SetStartTick(uint32_t tick) { mStartTick = tick; }
    bool Extended() const { return mExtended; }
    void SetExtended(bool flag) { mExtended = flag; }

private:
    uint32_t mStartTick = 0;
    bool mExtended;
};

class MMsgCommPingReply : public MiniMessage {
public:
    static constexpr uint8_t kServiceType = 1;
    static constexpr uint8_t kMessageType = 6;

    explicit MMsgCommPingReply(bool extended = false);
    explicit MMsgCommPingReply(const MiniMessage& received);
    MMsgCommPingReply(const MMsgCommPingReply& other) = default;
    MMsgCommPingReply& operator=(const MMsgCommPingReply& other) = default;
    ~MMsgCommPingReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    // Also sets the round-trip time from the current tick count.
    void Decode() override;
    // The extended fields go out only as the caller set them.
    const uint8_t* Encode() override;

    uint32_t StartTick() const { return mStartTick; }
    void SetStartTick(uint32_t tick) { mStartTick = tick; }
    // Milliseconds from the ping's encoding to this reply's decoding.
    uint32_t RoundTripTime() const { return mRoundTrip; }
    bool Extended() const { return mExtended; }
    void SetExtended(bool flag) { mExtended = flag; }
    // Texts 1 to 5 (another index throws std::out_of_range).
    const std::string& Text(int index) const { return mTexts.at(size_t(index - 1)); }
    void SetText(int index, const std::string& text) { mTexts.at(size_t(index - 1)) = text; }
    uint32_t FileTime() const { return mFileTime; }
    void SetFileTime(uint32_t seconds) { mFileTime = seconds; }
    const std::string& ProgramPath() const { return mProgramPath; }
    void SetProgramPath(const std::string& path) { mProgramPath = path; }
    uint32_t ProcessId() const { return mProcessId; }
    void SetProcessId(uint32_t id) { mProcessId = id; }
    bool Flag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

    // now - start, one less when the tick count wrapped in between (modulo 2^32).
    static uint32_t RoundTrip(uint32_t start, uint32_t now);

private:
    void ClearExtendedFields();

    uint32_t mStartTick = 0;
    uint32_t mRoundTrip = 0;
    bool mExtended;
    std::array<std::string, 5> mTexts;
    uint32_t mFileTime = 0;
    std::string mProgramPath;
    uint32_t mProcessId = 0;
    bool mFlag = false;
};

} // namespace QORMsg

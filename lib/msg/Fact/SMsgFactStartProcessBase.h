// The body of the factory's start-process request, whatever the form of its
// command line.  Fields in wire order:
//
//   narrow string  process name (which server to start)
//   u8             command-line flag, 0 or 1 (default 1)
//   ...            command line (the derived class's form)
//   u32            number
//   narrow string  narrow text
//   wide string    first wide text
//   wide string    second wide text
//   u8             first flag, 0 or 1
//   u8             second flag, any value
//   u8 count, then that many u16 ports, ascending
//   u16 count, then that many narrow strings, in the set's order
//
// Decode reads the whole body before it checks the types, so a short body
// of another type fails with the read-past-end error first.  It adds to the
// port and text sets, and cuts each text of the set before its first colon
// (an "address:port" text keeps its address alone).
#pragma once
#include <set>
#include <string>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgFactStartProcessBase : public SmallMessage {
public:
    ~SMsgFactStartProcessBase() override;

    // The command line, written and read by the derived class.
    virtual void EncodeCommandLine() = 0;
    virtual void DecodeCommandLine() = 0;

    const std::string& ProcessName() const { return mProcessName; }
    void SetProcessName(const std::string& name) { mProcessName = name; }
    bool CommandLineFlag() const { return mCommandLineFlag; }
    void SetCommandLineFlag(bool flag) { mCommandLineFlag = flag; }
    uint32_t Number() const { return mNumber; }
    void SetNumber(uint32_t number) { mNumber = number; }
    const std::string& NarrowText() const { return mNarrowText; }
    void SetNarrowText(const std::string& text) { mNarrowText = text; }
    // True when the decoded narrow text is empty.
    bool NarrowTextEmpty() const { return mNarrowTextEmpty; }
    const std::u16string& FirstWideText() const { return mFirstWideText; }
    void SetFirstWideText(const std::u16string& text) { mFirstWideText = text; }
    const std::u16string& SecondWideText() const { return mSecondWideText; }
    void SetSecondWideText(const std::u16string& text) { mSecondWideText = text; }
    bool FirstFlag() const { return mFirstFlag; }
    void SetFirstFlag(bool flag) { mFirstFlag = flag; }
    uint8_t SecondFlag() const { return mSecondFlag; }
    void SetSecondFlag(uint8_t flag) { mSecondFlag = flag; }
    const std::set<uint16_t>& Ports() const { return mPorts; }
    void AddPort(uint16_t port) { mPorts.insert(port); }
    const std::set<std::string>& Texts() const { return mTexts; }
    void AddText(const std::string& text) { mTexts.insert(text); }

protected:
    SMsgFactStartProcessBase();
    explicit SMsgFactStartProcessBase(const SmallMessage& received);
    SMsgFactStartProcessBase(const SMsgFactStartProcessBase& other) = default;
    SMsgFactStartProcessBase& operator=(const SMsgFactStartProcessBase& other) = default;

    // The body after the header, in wire order (file names the derived class).
    void EncodeBody(const char* file);
    void DecodeBody();

private:
    std::string mProcessName;
    bool mCommandLineFlag = true;
    uint32_t mNumber = 0;
    std::string mNarrowText;
    bool mNarrowTextEmpty = true;
    std::u16string mFirstWideText;
    std::u16string mSecondWideText;
    bool mFirstFlag = false;
    uint8_t mSecondFlag = 0;
    std::set<uint16_t> mPorts;
    std::set<std::string> mTexts;
};

} // namespace QORMsg

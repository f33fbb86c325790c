#include "tests/lib/msg_support.h"

#include "lib/common/EventLog.h"

// The exceptions these tests provoke stay out of the user's event log.
[[maybe_unused]] static const int kEventLogOff = [] {
    QORCommon::EventLogSetFile("");
    return 0;
}();

EventLogCapture::EventLogCapture() : mPath(mFolder.path() + "/QOREventLog.txt")
{
    QORCommon::EventLogSetFile(mPath);
}

EventLogCapture::~EventLogCapture()
{
    QORCommon::EventLogSetFile("");
}

std::string EventLogCapture::Text() const
{
    return readWholeFile(mPath);
}

int EventLogCapture::Entries() const
{
    std::string text = Text();
    int count = 0;
    for (size_t at = text.find("\tText:   "); at != std::string::npos; at = text.find("\tText:   ", at + 1)) {
        ++count;
    }
    return count;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const char* const kTooLong = "is longer than its length field allows!";

void expectRefusals(const std::vector<RefusalCase>& cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = badMessageText(c.run);
        EXPECT_TRUE(contains(text, c.text)) << text;
    }
}

std::vector<uint8_t> miniBytes(uint8_t service, uint8_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes = {3, service, type};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<uint8_t> smallBytes(uint16_t service, uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes = {5, uint8_t(service), uint8_t(service >> 8), uint8_t(type), uint8_t(type >> 8)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

EchoLink::EchoLink(testsvc::Prefix prefix) : mServer("echo", prefix), mClient(prefix)
{
    uint16_t port = mServer.Start();
    EXPECT_NE(0, port);
    EXPECT_EQ(0, mClient.Connect(port));
}

std::vector<uint8_t> EchoLink::RoundTrip(QORMsg::BaseMessage& message)
{
    EXPECT_EQ(0, mClient.Send(message));
    std::optional<std::vector<uint8_t>> back = mClient.Receive();
    if (!back) {
        ADD_FAILURE() << "nothing came back";
        return {};
    }
    return *back;
}

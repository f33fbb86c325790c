// Helpers of the service-message tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/msg/tmessage.h"
#include "tests/service/service_server.h"
#include "tests/support/temp_folder.h"

// Points the event log at a private file for one test.
class EventLogCapture {
public:
    EventLogCapture();
    ~EventLogCapture();
    std::string Text() const;
    // Entries written so far.
    int Entries() const;

private:
    TempFolder mFolder;
    std::string mPath;
};

// Runs f, expects BadMsgException (code 1001) and returns its text.
template <typename F>
std::string badMessageText(F f)
{
    try {
        f();
    } catch (QORMsg::BadMsgException& e) {
        e.SetLogged(false);
        EXPECT_EQ(1001, e.Code());
        return e.what();
    }
    ADD_FAILURE() << "no BadMsgException";
    return "";
}

bool contains(const std::string& text, const std::string& part);

// A call that must throw BadMsgException with text in its message.
struct RefusalCase {
    const char* name;
    std::function<void()> run;
    const char* text;
};
void expectRefusals(const std::vector<RefusalCase>& cases);
// The text of the refusal to encode a value too long for its length field.
extern const char* const kTooLong;

// Received bytes: a plain header of the form, then the body.
std::vector<uint8_t> miniBytes(uint8_t service, uint8_t type, const std::vector<uint8_t>& body);
std::vector<uint8_t> smallBytes(uint16_t service, uint16_t type, const std::vector<uint8_t>& body);

// A test server in echo mode and a client connected to it: every message
// goes through the socket engine to the server, is decoded there by its
// class, encoded again and sent back.
class EchoLink {
public:
    explicit EchoLink(testsvc::Prefix prefix);
    // The bytes that came back; fails the test when none came.
    std::vector<uint8_t> RoundTrip(QORMsg::BaseMessage& message);
    testsvc::ServiceServer& Server() { return mServer; }

private:
    testsvc::ServiceServer mServer;
    testsvc::ServiceClient mClient;
};

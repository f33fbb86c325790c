// The glue's reports to the service's event server.
#include <gtest/gtest.h>

#include <ctime>

#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainsystems.h"
#include "lib/common/StringConv.h"
#include "lib/msg/Event/SMsgEventRecordEvent.h"
#include "tests/glue/glue_support.h"
#include "tests/service/event_server.h"

using namespace QORMsg;
using List = BoreaTestAccess::ServerList;

namespace {

class EventTest : public OnlineGlueTest {
protected:
    void SetUp() override
    {
        OnlineGlueTest::SetUp();
        ASSERT_NE(0, mEvents.Start());
    }
    void TearDown() override
    {
        OnlineGlueTest::TearDown();
        boreaServiceWebAddress[0] = 0;
    }

    // The ASSERT at the end stops this helper alone and not the test that called it.
    void LogIn()
    {
        StartWithAuth(mAuth);
        BoreaTestAccess::AddServer(*gBorea, List::Event, mEvents.Address());
        boreaLogin("player", "pw");
        ASSERT_TRUE(WaitLoggedIn());
    }

    // The reports received, once count have come and a moment has passed.
    std::vector<const SMsgEventTaggedRecordEvent*> Reports(size_t count)
    {
        // Waits for the wanted number and then 100 ms more, so surplus reports raise the count and
        // fail the caller's exact comparison.
        pumpUntil([&] { return mEvents.Received().size() >= count; });
        pumpUntil([] { return false; }, 100);
        // The list shares ownership of the messages, which keeps the returned plain pointers valid
        // until the next call replaces it. Do not use pointers from an earlier call after that.
        mKept = mEvents.Received();
        std::vector<const SMsgEventTaggedRecordEvent*> reports;
        for (const auto& message : mKept) {
            if (const auto* report = dynamic_cast<const SMsgEventTaggedRecordEvent*>(message.get())) {
                reports.push_back(report);
            }
        }
        return reports;
    }

    static double Detail(const SMsgEventTaggedRecordEvent& report, uint16_t type)
    {
        for (const EventDetail& detail : report.Details()) {
            if (detail.detailType == type) {
                return detail.number;
            }
        }
        // A missing detail fails the test without stopping it; the -1 only lets the caller go on.
        ADD_FAILURE() << "no detail " << type;
        return -1;
    }

    testsvc::AuthServer mAuth;
    testsvc::EventServer mEvents;
    std::vector<std::shared_ptr<BaseMessage>> mKept;
};

TEST_F(EventTest, TheLoginIsReportedOncePerSessionAndTheLogoutAsTheSessionEnds)
{
    std::snprintf(boreaServiceWebAddress, BOREA_WEB_ADDRESS_CAPACITY, "http://service.test/");
    LogIn();
    // Two calls leave three reports, not six: one report goes out in three copies, and the
    // repeated login is not reported again in the same session.
    gBorea->RecordLogin();
    gBorea->RecordLogin();
    EXPECT_EQ("http://service.test/", gBorea->StatusWindow());
    std::vector<const SMsgEventTaggedRecordEvent*> reports = Reports(3);
    ASSERT_EQ(3u, reports.size());
    for (const SMsgEventTaggedRecordEvent* report : reports) {
        EXPECT_EQ(0, report->Tag());
        EXPECT_EQ(5, report->ActivityType());
        EXPECT_TRUE(report->HasRelatedUser());
        EXPECT_EQ(501u, report->UserId());
        EXPECT_EQ(1, report->UserAuthMethod());
        ASSERT_EQ(3u, report->Details().size());
        EXPECT_EQ(2, report->Details()[0].detailType);
        EXPECT_EQ(QORCommon::StringToWString(mainVersionText), report->Details()[1].text);
        EXPECT_EQ(double(langLanguage), Detail(*report, 5));
    }

    // The shutdown adds the logout's three copies, so the total is 6 and index 5 is the last of
    // them. Detail 7 is a length in seconds, small here as the session has just begun.
    boreaShutdown();
    reports = Reports(6);
    ASSERT_EQ(6u, reports.size());
    EXPECT_EQ(1, reports[5]->Tag());
    EXPECT_EQ(6, reports[5]->ActivityType());
    EXPECT_LE(Detail(*reports[5], 7), 5.0);
    EXPECT_EQ(0.0, Detail(*reports[5], 6));
}

TEST_F(EventTest, AGameIsReportedAtItsStartAndItsEndWithItsLength)
{
    LogIn();
    // A captain's start makes two kinds of report, type 2 with the number of players and type 3
    // with no details, in three copies each: 6 in all.
    gBorea->RecordGameStart(true);
    std::vector<const SMsgEventTaggedRecordEvent*> reports = Reports(6);
    ASSERT_EQ(6u, reports.size());
    // Each report goes out in copies from a pipe of its own, so the copies of
    // the captain's game report and of the start report may arrive mixed.
    int games = 0;
    int starts = 0;
    for (const SMsgEventTaggedRecordEvent* report : reports) {
        if (report->ActivityType() == 2) {
            ++games;
            EXPECT_EQ(double(gameDescription.numPlayers), Detail(*report, 1));
        } else {
            ++starts;
            EXPECT_EQ(3, report->ActivityType());
            EXPECT_TRUE(report->Details().empty());
        }
    }
    EXPECT_EQ(3, games);
    EXPECT_EQ(3, starts);

    // The start is put 95 seconds back instead of waiting that long; 96 is allowed as the clock
    // may reach the next second before the end is recorded.
    BoreaTestAccess::SetGameStartTime(*gBorea, int32_t(std::time(nullptr) - 95));
    gBorea->RecordGameEnd();
    reports = Reports(9);
    ASSERT_EQ(9u, reports.size());
    EXPECT_EQ(4, reports[8]->ActivityType());
    EXPECT_EQ(2, reports[8]->Tag());
    EXPECT_GE(Detail(*reports[8], 7), 95.0);
    EXPECT_LE(Detail(*reports[8], 7), 96.0);
    EXPECT_EQ(0.0, Detail(*reports[8], 3));
}

TEST_F(EventTest, NoReportLeavesALanSessionOrOneWithoutCertificate)
{
    // The LAN round never gets as far as the certificate, so the missing one is logged in the
    // second round only.
    for (int lan : {1, 0}) {
        ASSERT_EQ(1, boreaStartup(lan, 1));
        BoreaTestAccess::AddServer(*gBorea, List::Event, mEvents.Address());
        gBorea->RecordEvent(5);
        EXPECT_EQ(lan == 0, LogHas("BoreaInterface::RecordEvent mCertificate is NULL!")) << lan;
        boreaShutdown();
    }
    // Anything still on its way gets 200 ms to arrive before the server is found empty.
    pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(mEvents.Received().empty());
}

} // namespace

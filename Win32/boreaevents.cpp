// Event records of the glue object: five moments of an internet session
// reported to the service's event server (game started, game ended, logged
// in, logged out), fire and forget: three copies of each datagram, 20 ms
// apart, to the first event server of the list.
//
//   2  the captain starts a game   1 players, 8 some player behind a firewall
//   3  a game starts               none
//   4  a game ends                 7 seconds since its start, 3 ended normally
//   5  the first chat-room login   2 time zone in seconds (+3600 in summer),
//                                  4 the version text, 5 the language index
//   6  the session ends            7 seconds since the login, 6 behind a firewall
#include <ctime>
#include <string>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/lang.h"
#include "core/mainsystems.h"
#include "lib/common/StringConv.h"
#include "lib/common/TickCount.h"
#include "lib/msg/Event/SMsgEventRecordEvent.h"
#include "platform/time.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

constexpr int kEventCopies = 3;
constexpr int32_t kEventCopyGapMs = 20;
// The logout's datagrams leave before the engine goes, within this wait.
constexpr uint32_t kLogoutFlushMs = 200;

int64_t boreaNow()
{
    return int64_t(std::time(nullptr));
}

double boreaTimeZoneSeconds()
{
    tzset();
    return double(timezone) + (daylight ? 3600.0 : 0.0);
}

} // namespace

char boreaServiceWebAddress[BOREA_WEB_ADDRESS_CAPACITY] = "";

void BoreaInterface::RecordEvent(int32_t event)
{
    boreaLogPrint("BoreaInterface::RecordEvent");
    BoreaLock main(mMainLock);
    if (mLanMode || mEventCount == 0) {
        return;
    }
    if (!mCertificate) {
        boreaLogPrint("BoreaInterface::RecordEvent mCertificate is NULL!");
        return;
    }
    boreaGuarded("RecordEvent", [&] {
        SMsgEventTaggedRecordEvent record;
        record.SetTag(mEventSequence++);
        record.SetActivityType(uint16_t(event));
        record.SetRelatedUser(1, mCertificate->UserId(), u"");
        const int64_t now = boreaNow();
        switch (event) {
        case 2:
            record.AddDetail(1, double(gameDescription.numPlayers));
            record.AddDetail(8, double(gameDescription.anyBehindFirewall));
            break;
        case 4:
            record.AddDetail(7, double(now - mGameStartTime));
            record.AddDetail(3, mGameEndedNormally ? 1.0 : 0.0);
            break;
        case 5:
            record.AddDetail(2, boreaTimeZoneSeconds());
            record.AddDetail(4, QORCommon::StringToWString(mainVersionText));
            record.AddDetail(5, double(langLanguage));
            break;
        case 6:
            record.AddDetail(7, double(now - mLoginTime));
            record.AddDetail(6, mBehindFirewall ? 1.0 : 0.0);
            break;
        default: break;
        }
        record.Encode();
        SendEventRecord(record);
    });
}

void BoreaInterface::SendEventRecord(const BaseMessage& record)
{
    ClosePipe(mEventPipe);
    auto* pipe = new SocketPipe();
    pipe->AddOutCmd(new OpenCmd(SOCKET_UDP, true));
    for (int copy = 0; copy < kEventCopies; ++copy) {
        auto* bytes = new uint8_t[record.Length()];
        std::copy(record.Bytes(), record.Bytes() + record.Length(), bytes);
        pipe->AddOutCmd(new SendToCmd(bytes, int32_t(record.Length()), true, mEventServers[0], true));
        pipe->AddOutCmd(new TimerCmd(kEventCopyGapMs, true));
    }
    mEventPipe = pipe;
    mEngine->AddPipe(pipe);
}

void BoreaInterface::RecordLogin()
{
    BoreaLock main(mMainLock);
    if (mLoginEventSent) {
        return;
    }
    RecordEvent(5);
    mLoginTime = int32_t(boreaNow());
    mLoginEventSent = true;
    mStatusWindow = boreaServiceWebAddress;
}

void BoreaInterface::RecordLogout()
{
    BoreaLock main(mMainLock);
    RecordEvent(6);
    mLoginTime = 0;
    mStatusWindow.clear();
    SocketPipe* pipe = mEventPipe;
    main.Leave();
    // Called as the session ends, on the thread that services the sockets.
    const uint32_t start = QORCommon::TickCount();
    while (pipe && pipe->OutPending() > 0 && QORCommon::TickCount() - start < kLogoutFlushMs) {
        mEngine->ServiceAllPipes();
        platSleepMs(1);
    }
}

void BoreaInterface::RecordGameStart(bool captain)
{
    BoreaLock main(mMainLock);
    if (captain) {
        RecordEvent(2);
    }
    RecordEvent(3);
    mGameStartTime = int32_t(boreaNow());
}

void BoreaInterface::RecordGameEnd()
{
    BoreaLock main(mMainLock);
    RecordEvent(4);
    mGameStartTime = 0;
}

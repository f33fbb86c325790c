// The glue's login with the auth servers: the verifier key, the key block,
// the login request and its challenge, the reply's blocks, the refresh of
// the certificate and the fail-over between auth servers.
#include <gtest/gtest.h>

#include "Win32/borea.h"
#include "Win32/boreadirectorynames.h"
#include "core/file.h"
#include "lib/common/StringConv.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/service/auth_server.h"
#include "tests/service/directory_server.h"

using namespace QORMisc;
using List = BoreaTestAccess::ServerList;

namespace {

using LoginTest = OnlineGlueTest;

// The auth server becomes known only through the directory's reply, which is held back. The login
// is therefore asked for while no auth server is listed; it has to be remembered and go out by
// itself once the listing arrives.
TEST_F(LoginTest, ALoginBeforeTheDirectoryAnsweredStartsWhenTheAuthServersArrive)
{
    testsvc::AuthServer auth;
    const uint16_t authPort = auth.Start();
    testsvc::DirectoryServer directory;
    QORMsg::DirEntity server;
    server.SetType(QORMsg::DirEntity::kService);
    server.SetName(u"AuthServer");
    // Six bytes: the port with its high byte first, then the four parts of the IPv4 address. Port
    // 9000 (0x2328) would give 0x23, 0x28, 127, 0, 0, 1.
    server.SetNetAddress({char(authPort >> 8), char(authPort & 0xFF), 127, 0, 0, 1});
    directory.AddEntity(u"/BoreaServers", server);
    // Without the delay the listing could arrive before boreaLogin runs, and the early login would
    // not be exercised.
    directory.Script(testsvc::Fault::Delay(300));
    DIRSERVER_NUM = 1;
    std::snprintf(DIRSERVER_IPSTRINGS.hosts[0], NETGLUE_HOST_CAPACITY, "127.0.0.1");
    DIRSERVER_PORTS.ports[0] = directory.Start();

    ASSERT_EQ(1, boreaStartup(0, 1));
    boreaLogin("player", "secret-word");
    EXPECT_TRUE(LogHas("NOTE: BoreaInterface::RequestDirectory already in progress."));
    ASSERT_TRUE(WaitLoggedIn());
    // The refresh is planned 120 s before expiry, so 3480 s belongs to a certificate lifetime of
    // 3600 s.
    EXPECT_TRUE(LogHas("Certificate refresh in 3480 s."));

    const std::vector<testsvc::LoginRecord> logins = auth.Logins();
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ(u"player", logins[0].userName);
    EXPECT_EQ(u"Ostravine", logins[0].communityName);
    EXPECT_EQ(u"secret-word", logins[0].password);
    EXPECT_EQ(u"", logins[0].newPassword);
    EXPECT_TRUE(logins[0].needPrivateKey);
    EXPECT_FALSE(logins[0].createAccount);
    EXPECT_EQ(std::vector<uint8_t>(8, 0), logins[0].opaqueBlockB);
    // Searched after the whole login has run, so that a password logged by an earlier step would
    // be found too.
    EXPECT_EQ(std::string::npos, LogText().find("secret-word"));
}

// With two entries in the list the refusal is logged twice but the move to another server only
// once, because the second refusal has used up the list. No refresh is planned, as no login
// succeeded.
TEST_F(LoginTest, AChallengeSeedOfAnotherLengthIsRefusedAndTheNextServerTried)
{
    // One byte less and one byte more than the 16 accepted, so a check of only a minimum or only a
    // maximum would fail here.
    for (uint32_t length : {15u, 17u}) {
        testsvc::AuthServer auth;
        auth.SetSeedLength(length);
        StartWithAuth(auth, 2);
        boreaLogin("player", "pw");
        EXPECT_TRUE(WaitForLog("BoreaInterface::AuthFailOver FAILED all 2 authservers.")) << length;
        EXPECT_EQ(2u, LogCount("FAIL: Challenge seed length != 16 bytes.")) << length;
        EXPECT_EQ(1u, LogCount("BoreaInterface::AuthFailOver Trying 127.0.0.1:")) << length;
        EXPECT_EQ(0u, LogCount("Certificate refresh in")) << length;
        boreaShutdown();
    }
}

TEST_F(LoginTest, AReplyWithoutThePrivateKeyIsTakenOnlyWhileAKeyIsHeld)
{
    testsvc::AuthServer auth;
    StartWithAuth(auth);
    boreaLogin("player", "pw");
    ASSERT_TRUE(WaitLoggedIn());
    // From here on the replies leave out the private key. The second login succeeds with the key
    // kept from the first, and its request already says that none is needed.
    auth.SetSendPrivateKey(false);
    boreaLogin("player", "pw");
    ASSERT_TRUE(WaitLoggedIn(2));
    EXPECT_FALSE(auth.Logins().back().needPrivateKey);
    boreaShutdown();

    // A new object holds no key yet.
    ASSERT_EQ(1, boreaStartup(0, 1));
    // This is the same server, still withholding the key, so what differs from the login that
    // succeeded is that no key is held.
    BoreaTestAccess::AddServer(*gBorea, List::Auth, loopbackAddress(auth.Port()));
    boreaLogin("player", "pw");
    EXPECT_TRUE(WaitForLog("FAIL: Didn't get private key from auth server."));
    EXPECT_TRUE(WaitForLog("AuthFailOver FAILED all 1 authservers."));
}

TEST_F(LoginTest, AChangedPasswordIsTheOneTheNextFailOverLogsInWith)
{
    testsvc::AuthServer auth;
    StartWithAuth(auth, 2);
    boreaLogin("player", "old-secret");
    ASSERT_TRUE(WaitLoggedIn());
    boreaChangePassword("player", "old-secret", "new-secret");
    ASSERT_TRUE(WaitLoggedIn(2));
    // Called directly instead of breaking the server. The client logs in again with the
    // credentials it remembers, so the change must have been answered first, hence the wait for
    // the second login above.
    gBorea->AuthFailOver();
    ASSERT_TRUE(WaitLoggedIn(3));

    const std::vector<testsvc::LoginRecord> logins = auth.Logins();
    ASSERT_EQ(3u, logins.size());
    // The change itself carries both passwords. The login after it must carry the new one as its
    // ordinary password and no further change.
    EXPECT_EQ(u"old-secret", logins[1].password);
    EXPECT_EQ(u"new-secret", logins[1].newPassword);
    EXPECT_EQ(u"new-secret", logins[2].password);
    EXPECT_EQ(u"", logins[2].newPassword);
    const std::string log = LogText();
    EXPECT_EQ(std::string::npos, log.find("old-secret"));
    EXPECT_EQ(std::string::npos, log.find("new-secret"));
}

TEST_F(LoginTest, ANewAccountIsAskedForOnceThenPlainLoginsFollow)
{
    testsvc::AuthServer auth;
    StartWithAuth(auth, 2);
    boreaCreateAccount("newcomer", "pw");
    ASSERT_TRUE(WaitLoggedIn());
    // The request to create the account must not outlive its success: repeated on fail-over, it
    // would ask for an account that already exists.
    gBorea->AuthFailOver();
    ASSERT_TRUE(WaitLoggedIn(2));
    const std::vector<testsvc::LoginRecord> logins = auth.Logins();
    ASSERT_EQ(2u, logins.size());
    EXPECT_TRUE(logins[0].createAccount);
    EXPECT_FALSE(logins[1].createAccount);
}

TEST_F(LoginTest, TheStatusOfAFailedLoginDecidesWhetherTheNextServerIsTried)
{
    struct Case {
        int16_t status;
        bool tried;
    } cases[] = {{-1507, false}, {-1505, false}, {-1, true}, {-1200, true}};
    for (const Case& c : cases) {
        testsvc::AuthServer auth;
        // The scripted statuses are used up in order, so the key block has to succeed first for
        // c.status to reach the login reply.
        auth.ScriptStatus(0);        // the key block
        auth.ScriptStatus(c.status); // the login
        auth.ScriptStatus(c.status); // a second attempt
        StartWithAuth(auth, 2);
        boreaLogin("player", "pw");
        const std::string line = "AuthHandleLoginReply Status = " + std::to_string(c.status);
        ASSERT_TRUE(WaitForLog(line)) << c.status;
        // The condition is never true, so this pumps for the full time. An unwanted second attempt
        // gets the chance to show up; checked at once, a count of 1 would prove little.
        pumpUntil([] { return false; }, 300);
        EXPECT_EQ(c.tried ? 2u : 1u, LogCount(line)) << c.status;
        EXPECT_EQ(c.tried, LogHas("AuthFailOver FAILED all 2 authservers.")) << c.status;
        boreaShutdown();
    }
}

TEST_F(LoginTest, TheCertificateIsRefreshedTwoMinutesBeforeItExpires)
{
    testsvc::AuthServer auth;
    auth.SetLifetime(600);
    StartWithAuth(auth);
    boreaLogin("player", "pw");
    ASSERT_TRUE(WaitLoggedIn());
    EXPECT_TRUE(LogHas("Certificate refresh in 480 s."));
    // The timer's work: a refresh request, answered by a login reply.
    gBorea->AuthHandleRefresh();
    ASSERT_TRUE(WaitLoggedIn(2));
    // The second login reply answered the refresh request, so the server has still seen just one
    // login with a password.
    EXPECT_EQ(1u, auth.Refreshes());
    EXPECT_EQ(1u, auth.Logins().size());
}

// The delay is the lifetime less 120 s, in milliseconds, held between 30000 and the largest whole
// second in an int32_t. 1000 to 1600 gives 600 - 120 = 480 s; 1000 to 1100 gives -20 s, raised to
// 30 s. An expiry before the issue must count as negative and not wrap to a huge unsigned number.
// The last row is cut to 2147483000.
TEST(BoreaRefreshDelay, IsClampedToWhatATimerCanWaitFor)
{
    struct Case {
        uint32_t issue, expire;
        int32_t ms;
    } cases[] = {
        {1000, 1600, 480000},          {1000, 1100, 30000}, // a lifetime under two minutes
        {1600, 1000, 30000},                                // expiring before it was issued
        {0, 0xFFFFFFFF, INT32_MAX / 1000 * 1000},           // beyond a timer's reach
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ms, boreaRefreshDelayMs(c.issue, c.expire)) << c.issue << " " << c.expire;
    }
}

TEST_F(LoginTest, WithoutAUsableVerifierKeyNoLoginStarts)
{
    struct Case {
        const char* name;
        const char* contents; // null: no file
        const char* logged;
    } cases[] = {
        {"missing", nullptr, "FAIL: Unable to read verifier key."},
        {"empty", "", "FAIL: Unable to read verifier key."},
        {"no key", "not a key at all", "EXCEPTION: Failed to create verifier key."},
    };
    for (const Case& c : cases) {
        TempFolder data;
        if (c.contents) {
            data.write("kver.kp", c.contents);
        }
        // The folder has to be set before boreaStartup, which tries to read the key: its complaint
        // is in the log before any login. Startup still returns 1, and only logging in is refused.
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        ASSERT_EQ(1, boreaStartup(0, 1));
        EXPECT_TRUE(LogHas(c.logged)) << c.name;
        // An auth server is listed so that the missing key, and not an empty list, is what stops
        // the login.
        BoreaTestAccess::AddServer(*gBorea, List::Auth, loopbackAddress(1));
        boreaLogin("player", "pw");
        EXPECT_TRUE(LogHas("FAIL: Can't authenticate without verifier key.")) << c.name;
        boreaShutdown();
    }
}

} // namespace

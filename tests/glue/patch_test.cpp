/*
 * Runs boreaGetPatch against a scripted HTTP server on the loopback and checks the request sent,
 * the files left on disk and the progress in the global mgPatch. The download works on a thread of
 * its own and writes into the current directory, so the fixture moves the process into a temporary
 * folder and waits for that thread before moving back. A test queues the server's reply first and
 * then starts the download. The date kept in modified.txt links one download to the next: with it
 * a partial copy can be resumed, and the reply decides whether the copy is extended, replaced or
 * left alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <string>

#include "Win32/borea.h"
#include "Win32/boreapatch.h"
#include "net/mg.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/service/http_server.h"

using testsvc::HttpHead;

namespace {

// The date stored with the local copy, and a later one with which the server announces a changed
// file.
const char kModified[] = "Tue, 01 Dec 2026 10:00:00 GMT";
const char kNewer[] = "Mon, 28 Dec 2026 09:00:00 GMT";

// Bytes that count up from start and begin again after 61. bytesFrom(1000, 'a') ends in 'x' (999 %
// 61 = 23), so a following block that starts with 'k' shows a visible seam, and lost or shifted
// bytes break the comparison.
std::string bytesFrom(size_t count, char start)
{
    std::string bytes(count, 0);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = char(start + i % 61);
    }
    return bytes;
}

// The download runs in a working directory of its own, against the test's
// patch server, with the service log on.
class PatchTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        // The working directory belongs to the whole process, so TearDown has to restore it for
        // the tests that follow.
        ASSERT_EQ(0, ::chdir(mWork.path().c_str()));
        PATCHSERVER_IPSTRINGS.count = 1;
        std::strcpy(PATCHSERVER_IPSTRINGS.hosts[0], "127.0.0.1");
        PATCHSERVER_PORTS.count = 1;
        PATCHSERVER_PORTS.ports[0] = mServer.Start();
        ASSERT_NE(0, PATCHSERVER_PORTS.ports[0]);
        // mgPatch is global and would still show the result of an earlier download.
        mgPatchProgressReset();
    }
    void TearDown() override
    {
        // The thread must have ended before the directory changes, or it could write its relative
        // paths elsewhere, and before the folder and the server are destroyed.
        WaitDone();
        ASSERT_EQ(0, ::chdir(mHome.c_str()));
        GlueTest::TearDown();
    }
    // Starts the download and waits until its thread has ended.
    bool Download(const char* path = "English/Patch.bin", const char* local = "Patch.bin")
    {
        boreaGetPatch(path, local);
        return WaitDone();
    }
    // Returns false if the thread still runs when the limit is reached, and true at once when no
    // download is running, which lets TearDown call it after each test.
    bool WaitDone()
    {
        return pumpUntil([] { return !boreaPatchRunning(); }, 10000);
    }
    std::string Local(const std::string& name) const { return readWholeFile(mWork.path() + "/" + name); }

    TempFolder mWork;
    // Initialised when the fixture is constructed, before SetUp changes directory, so it holds the
    // folder to return to.
    std::string mHome = std::filesystem::current_path().string();
    testsvc::HttpServer mServer;
};

TEST_F(PatchTest, AFirstDownloadFetchesTheWholeFileAndKeepsItsDate)
{
    const std::string body = bytesFrom(2500, 'a');
    mServer.Reply(HttpHead({"HTTP/1.1 200 OK", "Content-Length: 2500", std::string("Last-Modified: ") + kModified}),
                  body);
    ASSERT_TRUE(Download());
    EXPECT_EQ(0, mgPatch.status);
    EXPECT_EQ(1, mgPatch.finished);
    EXPECT_EQ(2500, mgPatch.total);
    EXPECT_EQ(2500, mgPatch.received);
    EXPECT_EQ(body, Local("Patch.bin"));
    // The date is stored with its terminating zero, which the string comparison counts as a byte
    // of the file.
    EXPECT_EQ(std::string(kModified) + '\0', Local("modified.txt"));
    ASSERT_EQ(1u, mServer.Requests().size());
    EXPECT_EQ("GET /English/Patch.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", mServer.Requests()[0]);
}

// The 1000 bytes on disk make the request start at byte 1000, and If-Range ties it to the
// remembered date. The reply brings 2000 more, and total is the size of the whole file, 3000, not
// the length of this reply.
TEST_F(PatchTest, AnUnchangedCopyResumesFromTheFilesSize)
{
    mWork.write("Patch.bin", bytesFrom(1000, 'a'));
    mWork.write("modified.txt", std::string(kModified) + '\0');
    mServer.Reply(HttpHead({"HTTP/1.1 206 Partial Content", "Content-Range: bytes 1000-2999/3000",
                            "Content-Length: 2000", std::string("Last-Modified: ") + kModified}),
                  bytesFrom(2000, 'k'));
    ASSERT_TRUE(Download());
    EXPECT_EQ(0, mgPatch.status);
    EXPECT_EQ(1, mgPatch.finished);
    EXPECT_EQ(3000, mgPatch.total);
    EXPECT_EQ(bytesFrom(1000, 'a') + bytesFrom(2000, 'k'), Local("Patch.bin"));
    EXPECT_EQ(std::string("GET /English/Patch.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nIf-Range: ") + kModified +
                  "\r\nRange: bytes=1000-\r\n\r\n",
              mServer.Requests().at(0));
}

TEST_F(PatchTest, AChangedCopyIsWrittenAnew)
{
    mWork.write("Patch.bin", bytesFrom(1000, 'a'));
    mWork.write("modified.txt", std::string(kModified) + '\0');
    // A 200 in answer to a range request means the old bytes no longer fit: the 1500 new ones
    // replace the 1000 and are not added to them. The date stands before the length here, so
    // reading the head must not depend on their order.
    mServer.Reply(HttpHead({"HTTP/1.1 200 OK", std::string("Last-Modified: ") + kNewer, "Content-Length: 1500"}),
                  bytesFrom(1500, 'z'));
    ASSERT_TRUE(Download());
    EXPECT_EQ(1, mgPatch.finished);
    EXPECT_EQ(bytesFrom(1500, 'z'), Local("Patch.bin"));
    EXPECT_EQ(std::string(kNewer) + '\0', Local("modified.txt"));
}

TEST_F(PatchTest, TheRememberedDateOnAWholeReplyMeansTheFileIsComplete)
{
    mWork.write("Patch.bin", bytesFrom(1000, 'a'));
    mWork.write("modified.txt", std::string(kModified) + '\0');
    // The body differs from the local copy on purpose: if a single byte of it were written, the
    // comparison below would fail.
    mServer.Reply(HttpHead({"HTTP/1.1 200 OK", "Content-Length: 1000", std::string("Last-Modified: ") + kModified}),
                  bytesFrom(1000, 'q'));
    ASSERT_TRUE(Download());
    EXPECT_EQ(1, mgPatch.finished);
    EXPECT_EQ(0, mgPatch.received);
    EXPECT_EQ(bytesFrom(1000, 'a'), Local("Patch.bin"));
}

TEST_F(PatchTest, WithoutADateAnywhereTheWholeFileComes)
{
    // There is a copy but no modified.txt, so nothing tells which version the 10 bytes belong to.
    // No range is asked for, and the 40 bytes replace them.
    mWork.write("Patch.bin", bytesFrom(10, 'a'));
    mServer.Reply(HttpHead({"HTTP/1.1 200 OK", "Content-Length: 40"}), bytesFrom(40, 'b'));
    ASSERT_TRUE(Download());
    EXPECT_EQ(1, mgPatch.finished);
    EXPECT_EQ(bytesFrom(40, 'b'), Local("Patch.bin"));
    EXPECT_EQ("", Local("modified.txt"));
    EXPECT_EQ(std::string::npos, mServer.Requests().at(0).find("Range"));
}

TEST_F(PatchTest, FailuresEndWithTheirCodeAndLine)
{
    // code is the expected mgPatch.status and logged the text expected after the common prefix.
    // With resume set, a 10-byte copy and its date are laid out first, so the request asks from
    // byte 10; a 206 for bytes 0-9 would then append the same data again and is refused.
    // 4294967296 is 2^32, which would become 0 in 32 bits. A line end in the path would add a
    // header of its own to the request.
    struct Case {
        const char* name;
        std::string head;
        std::string body;
        int32_t code;
        const char* logged;
        bool resume = false;
        const char* path = "English/Patch.bin";
        const char* local = "Patch.bin";
    } cases[] = {
        {"range not satisfiable", HttpHead({"HTTP/1.1 416 Range Not Satisfiable"}), "", 10,
         "PATCHFAIL_INVALID_STATUS_REPLY HTTP status line = \"HTTP/1.1 416 Range Not Satisfiable\"", true},
        {"200 only in the reason", HttpHead({"HTTP/1.1 404 Not 200"}), "", 10, "PATCHFAIL_INVALID_STATUS_REPLY"},
        {"no length", HttpHead({"HTTP/1.1 200 OK"}), "abc", 4, "PATCHFAIL_INVALID_FILE_LENGTH File-length = 0"},
        {"zero length", HttpHead({"HTTP/1.1 200 OK", "Content-Length: 0"}), "", 4, "PATCHFAIL_INVALID_FILE_LENGTH"},
        {"another range", HttpHead({"HTTP/1.1 206 Partial", "Content-Range: bytes 0-9/10", "Content-Length: 10"}),
         "0123456789", 10, "PATCHFAIL_INVALID_STATUS_REPLY HTTP status line = \"206 for another range\"", true},
        {"too long", HttpHead({"HTTP/1.1 200 OK", "Content-Length: 4294967296"}), "", 4,
         "PATCHFAIL_INVALID_FILE_LENGTH"},
        {"closed in the head", "HTTP/1.1 200 OK\r\nContent-Len", "", 3,
         "PATCHFAIL_ERROR_RECEIVING_HTTP_HEADER (1) Error: "},
        {"closed after a return", "HTTP/1.1 200 OK\r", "", 3, "PATCHFAIL_ERROR_RECEIVING_HTTP_HEADER (2) Error: "},
        {"closed in the body", HttpHead({"HTTP/1.1 200 OK", "Content-Length: 5000"}), bytesFrom(100, 'c'), 7,
         "PATCHFAIL_ERROR_RECEIVING_PATCH Error: "},
        {"a folder in the local name", HttpHead({"HTTP/1.1 200 OK", "Content-Length: 3"}), "abc", 5,
         "PATCHFAIL_UNABLE_TO_CREATE_FILE errno = 22", false, "English/Patch.bin", "../Patch.bin"},
        {"a line end in the path", HttpHead({"HTTP/1.1 200 OK", "Content-Length: 3"}), "abc", 2,
         "PATCHFAIL_ERROR_SENDING_REQUEST Error: 10022", false, "English/P.bin HTTP/1.1\r\nX: y"},
    };
    for (const Case& c : cases) {
        if (c.resume) {
            mWork.write("Patch.bin", "0123456789");
            mWork.write("modified.txt", std::string(kModified) + '\0');
        }
        mServer.Reply(c.head, c.body);
        // Clears the status of the case before, which could otherwise pass for this one's.
        mgPatchProgressReset();
        ASSERT_TRUE(Download(c.path, c.local)) << c.name;
        EXPECT_EQ(c.code, mgPatch.status) << c.name;
        EXPECT_EQ(0, mgPatch.finished) << c.name;
        EXPECT_TRUE(LogHas(std::string("FAIL BoreaInterface::GetPatch ") + c.logged)) << c.name;
        ::unlink("Patch.bin");
        ::unlink("modified.txt");
    }
    // Nothing was written outside the working directory.
    EXPECT_EQ("", readWholeFile(mWork.path() + "/../Patch.bin"));
}

TEST_F(PatchTest, NoServerIsAConnectFailure)
{
    // Replaces the port set in SetUp with one where nothing listens. The 10061 in the log is
    // Winsock's number for a refused connection.
    PATCHSERVER_PORTS.ports[0] = freePort(QORMisc::SOCKET_TCP);
    ASSERT_TRUE(Download());
    EXPECT_EQ(PATCHFAIL_UNABLE_TO_CONNECT, mgPatch.status);
    EXPECT_TRUE(LogHas("FAIL BoreaInterface::GetPatch PATCHFAIL_UNABLE_TO_CONNECT (2) Error: 10061"));
}

TEST_F(PatchTest, AnAbortWhileTheHeadIsAwaitedEndsTheDownload)
{
    // The reply is held back for longer than WaitDone waits, so a download that ends in time can
    // only have ended through the abort.
    mServer.Reply(HttpHead({"HTTP/1.1 200 OK", "Content-Length: 3"}), "abc", 30000);
    boreaGetPatch("English/Patch.bin", "Patch.bin");
    ASSERT_TRUE(pumpUntil([&] { return mServer.Requests().size() == 1; }));
    // A second download is refused while this one runs.
    boreaGetPatch("English/Patch.bin", "Other.bin");
    // The refused call writes its code into the same mgPatch that the running download uses. It is
    // cleared below so that the status read at the end comes from the abort.
    EXPECT_EQ(PATCHFAIL_UNABLE_TO_START_DOWNLOAD_THREAD, mgPatch.status);
    mgPatch.status = 0;
    mgPatch.abort = 1;
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(PATCHFAIL_USERABORT, mgPatch.status);
    EXPECT_TRUE(LogHas("FAIL BoreaInterface::GetPatch PATCHFAIL_USERABORT"));
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "lib/common/DataObject.h"
#include "lib/common/EventLog.h"
#include "lib/common/QORException.h"
#include "lib/common/StringConv.h"
#include "lib/common/ThreadBase.h"
#include "tests/lib/msg_support.h"
#include "tests/support/temp_folder.h"

using namespace QORCommon;

namespace {

TEST(QORException, ComposesItsTextFromCodeSeverityDetailFileAndLine)
{
    struct Case {
        int32_t line;
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, nullptr, "x", "Exception (1001 - Critcal) Undefined exception.  x"},
        {0, nullptr, nullptr, "Exception (1001 - Critcal) Undefined exception."},
        {311, "lib\\msg\\tmessage", "Attempt to read past end of message!",
         "Exception (1001 - Critcal) Undefined exception.  Attempt to read past end of message!"
         "  File=lib\\msg\\tmessage  Line=311"},
        {-4, "f", nullptr, "Exception (1001 - Critcal) Undefined exception.  File=f"},
    };
    for (const Case& c : cases) {
        QORException e(1001, c.line, c.file, c.text);
        e.SetLogged(false);
        EXPECT_STREQ(c.expected, e.what());
    }
}

TEST(QORException, NamesSeveritiesAndRecomposesAfterChanges)
{
    EXPECT_STREQ("Continuing", QORException::SeverityName(0));
    EXPECT_STREQ("StateChanged", QORException::SeverityName(1));
    EXPECT_STREQ("Critcal", QORException::SeverityName(2));
    EXPECT_STREQ("Unknown", QORException::SeverityName(7));

    QORException e(5);
    e.SetLogged(false);
    EXPECT_STREQ("Exception (5 - Critcal) Undefined exception.", e.what());
    e.AppendDetail("more");
    e.SetSeverity(0);
    EXPECT_STREQ("Exception (5 - Continuing) Undefined exception.  more", e.what());
}

TEST(QORException, RaiseThrowsACopyWithTheNewPlace)
{
    QORException e(7, 1, "a", "t");
    try {
        e.Raise(42, "b");
        FAIL();
    } catch (QORException& thrown) {
        thrown.SetLogged(false);
        EXPECT_EQ(42, thrown.Line());
        EXPECT_EQ("b", thrown.File());
        EXPECT_NE(std::string(thrown.what()).find("  File=b  Line=42"), std::string::npos);
    }
    EXPECT_FALSE(e.Logged());
}

TEST(QORException, OnlyTheLastCopyWritesItselfToTheLog)
{
    EventLogCapture log;
    {
        QORException first(1001, 0, nullptr, "once");
        QORException copy(first);
    }
    EXPECT_EQ(1, log.Entries());
    std::string text = log.Text();
    EXPECT_EQ(0u, text.find("ERROR - \n\tLogged: "));
    EXPECT_NE(text.find("\tText:   Exception (1001 - Critcal) Undefined exception.  once\n\n"), std::string::npos);
    {
        QORException first(1001, 0, nullptr, "never");
        QORException copy(first);
        copy.SetLogged(false);
    }
    EXPECT_EQ(1, log.Entries());
}

TEST(EventLog, WritesFourLineEntriesAndSkipsEmptyTexts)
{
    EventLogCapture log;
    EventLogWrite(2, "");
    EventLogWrite(2, nullptr);
    EXPECT_EQ("", log.Text());

    EventLogEntry entry("first ", 3);
    entry.Text() << "part";
    entry.Write(nullptr);
    entry.Write("second", 2);
    std::string text = log.Text();
    size_t firstAt = text.find("INFORMATIONAL - \n");
    size_t secondAt = text.find("WARNING - \n");
    ASSERT_NE(firstAt, std::string::npos);
    ASSERT_NE(secondAt, std::string::npos);
    EXPECT_LT(firstAt, secondAt);
    EXPECT_NE(text.find("\tText:   first part\n\n"), std::string::npos);
    EXPECT_NE(text.find("\tText:   second\n\n"), std::string::npos);
    // Four lines per entry, the time line in the C library's 24-character form.
    size_t logged = text.find("\tLogged: ");
    size_t end = text.find('\n', logged);
    EXPECT_EQ(24u, end - logged - 9);
    EXPECT_EQ(8, std::count(text.begin(), text.end(), '\n'));

    EXPECT_STREQ("ERROR", EventLogLevelName(0));
    EXPECT_STREQ("ERROR", EventLogLevelName(1));
    EXPECT_STREQ("UNKNOWN", EventLogLevelName(4));
}

TEST(EventLog, CountsLiveEntries)
{
    int32_t before = EventLogEntry::LiveCount();
    {
        EventLogEntry a;
        EventLogEntry b;
        EXPECT_EQ(before + 2, EventLogEntry::LiveCount());
    }
    EXPECT_EQ(before, EventLogEntry::LiveCount());
}

class ThrowingThread : public ThreadBase {
public:
    explicit ThrowingThread(int kind) : ThreadBase("Thrower"), mKind(kind) {}
    ~ThrowingThread() override { StopThread(); }
    int ThreadProcess() override
    {
        if (mKind == 0) {
            throw QORException(0, 0, nullptr, "boom");
        }
        if (mKind == 1) {
            throw QORException(77, 0, nullptr, "boom");
        }
        throw std::runtime_error("other");
    }

private:
    int mKind;
};

TEST(ThreadBase, StartsOnceStopsAndStartsAgain)
{
    ThreadBase thread;
    EXPECT_EQ("Unnamed_Thread", thread.Name());
    thread.StopThread();
    uint32_t id = thread.StartThread();
    EXPECT_NE(0u, id);
    EXPECT_EQ(id, thread.StartThread());
    thread.StopThread();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(1, thread.ThreadResult());
    uint32_t again = thread.StartThread();
    EXPECT_NE(0u, again);
    EXPECT_NE(id, again);
    EXPECT_TRUE(thread.Running());
}

TEST(ThreadBase, AnExceptionEndsTheThreadWithItsCodeAndALogEntry)
{
    EventLogCapture log;
    struct Case {
        int kind;
        int32_t exitCode;
        const char* logged;
    } cases[] = {
        {0, -1, "boomException caught in Thread main.  Thread terminated!"},
        {1, 77, "boomException caught in Thread main.  Thread terminated!"},
        {2, -1, "Unhandled Exception propogated to Thread main.  Thread terminated!"},
    };
    for (const Case& c : cases) {
        Event ended(true);
        ThrowingThread thread(c.kind);
        thread.SetTerminationEvent(&ended);
        ASSERT_NE(0u, thread.StartThread());
        ASSERT_TRUE(ended.Wait(10000));
        thread.StopThread();
        EXPECT_EQ(c.exitCode, thread.ExitCode());
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.kind;
    }
}

TEST(Event, ManualAndAutomaticReset)
{
    Event manual(true);
    Event automatic(false);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());

    automatic.Set();
    EXPECT_TRUE(automatic.IsSet());
    Event* both[2] = {&manual, &automatic};
    EXPECT_EQ(1, Event::WaitAny(both, 2, 0));
    EXPECT_EQ(-1, Event::WaitAny(both, 2, 0));
}

TEST(DataObject, ComparesTypesThenDataAsUnsignedBytes)
{
    struct Case {
        const char *type1, *data1, *type2, *data2;
        bool withData;
        int expected;
    } cases[] = {
        {"AB", "", "ABC", "", false, -1},
        {"ABC", "", "AB", "", false, 1},
        {"AB", "x", "AB", "x", true, 0},
        {"AB", "x", "AB", "y", false, 0},
        {"AB", "x", "AB", "y", true, -1},
        {"\xF0", "", "A", "", false, 1},
        {"", "", "", "", true, 0},
    };
    for (const Case& c : cases) {
        DataObject a(c.type1, c.data1);
        DataObject b(c.type2, c.data2);
        EXPECT_EQ(c.expected, a.Compare(b, c.withData)) << c.type1 << "/" << c.type2;
    }
}

TEST(DataObject, CopiesShareUntilOneChanges)
{
    DataObject a("type", "data");
    a.SetValue1(4);
    DataObject b(a);
    EXPECT_EQ(2, a.ShareCount());
    b.SetData("other");
    EXPECT_EQ(1, a.ShareCount());
    EXPECT_EQ("data", a.Data());
    EXPECT_EQ("other", b.Data());
    EXPECT_EQ(4, b.Value1());
    EXPECT_EQ(0, b.Value2());

    std::set<DataObject, DataObjectTypeLess> set;
    set.insert(DataObject("t", "first"));
    set.insert(DataObject("t", "second"));
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ("first", set.begin()->Data());
}

TEST(StringConv, ConvertsWindows1252AndStopsAtTheFirstZero)
{
    EXPECT_EQ(u"", StringToWString(std::string()));
    EXPECT_EQ(u"", StringToWString(static_cast<const char*>(nullptr)));
    EXPECT_EQ(u"ab", StringToWString(std::string("ab\0cd", 5)));
    EXPECT_EQ(u"\u20AC\u00E9\u0081", StringToWString("\x80\xE9\x81"));
    EXPECT_EQ("\x80\xE9?", WStringToString(u"\u20AC\u00E9\u4E00"));
    EXPECT_EQ("ab", WStringToString(std::u16string(u"ab\0c", 4)));

    char16_t wide[4] = {9, 9, 9, 9};
    EXPECT_EQ(wide, AnsiToWide(wide, nullptr, 4));
    EXPECT_EQ(0, wide[0]);
    AnsiToWide(wide, "\x9F" "A", 2);
    EXPECT_EQ(u'\u0178', wide[0]);
    EXPECT_EQ(u'A', wide[1]);
    char narrow[2];
    WideToAnsi(narrow, wide, 2);
    EXPECT_EQ('\x9F', narrow[0]);
    EXPECT_EQ(nullptr, AnsiToWide(nullptr, "a", 1));
}

} // namespace

// The mission library's game control: the autosave's file name and its
// on-screen answer, technologies granted and allowed by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/test_universe.h"
#include "core/lang.h"
#include "ingame/tm.h"
#include "net/netcmd.h"
#include "script/qivgame.h"
#include "universe/univ.h"

namespace {

std::string written;
int32_t writerAnswer = 1;

int32_t recordingWriter(const char* fileName)
{
    written = fileName;
    return writerAnswer;
}

class GameControl : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        keptSaved = langStrings[strSavedGame];
        keptFailed = langStrings[strPatchUnableWriteFile];
        langStrings[strSavedGame] = "Game saved";
        langStrings[strPatchUnableWriteFile] = "Unable to write the file";
        written.clear();
    }
    void TearDown() override
    {
        qivAutosaveWriterSet(nullptr);
        langStrings[strSavedGame] = keptSaved;
        langStrings[strPatchUnableWriteFile] = keptFailed;
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        tmReset();
        TestUniverseFixture::TearDown();
    }
    const char* keptSaved = nullptr;
    const char* keptFailed = nullptr;
};

TEST_F(GameControl, TheAutosaveWritesUnderTheSinglePlayerFolderAndSaysHowItWent)
{
    EXPECT_EQ(0, qivAutosave(2, "2 - Outskirts")) << "no writer, no save";
    EXPECT_EQ("", written);
    EXPECT_STREQ("", netcmdMessages[0].text);

    qivAutosaveWriterSet(recordingWriter);
    const struct {
        int32_t number;
        int32_t answer;
        int32_t saved;
        const char* message;
    } rows[] = {{2, 1, 1, "Game saved"}, {99, 0, 0, "Unable to write the file"}};
    for (const auto& row : rows) {
        std::memset(netcmdMessages, 0, sizeof netcmdMessages);
        writerAnswer = row.answer;
        EXPECT_EQ(row.saved, qivAutosave(row.number, "2 - Outskirts"));
        EXPECT_EQ("SavedGames\\SinglePlayer\\2 - Outskirts", written) << "the number has no effect";
        EXPECT_STREQ(row.message, netcmdMessages[0].text);
    }
}

TEST_F(GameControl, TechnologiesAreGrantedAndAllowedByName)
{
    EXPECT_EQ(0, qivTechOwned("Chassis1"));
    qivTechGrant("Chassis1");
    EXPECT_EQ(1, qivTechOwned("Chassis1"));
    EXPECT_EQ(0, qivTechOwned("MassDrive10Kt"));
    EXPECT_EQ(0, qivTechResearchAllowed("MassDrive10Kt"));
    qivTechAllowResearch("MassDrive10Kt");
    EXPECT_EQ(1, qivTechResearchAllowed("MassDrive10Kt"));
    // An unknown name changes nothing and owns nothing.
    const uint32_t researched = universe.players[0].research.researched;
    qivTechGrant("NoSuchTech");
    qivTechAllowResearch("NoSuchTech");
    EXPECT_EQ(researched, universe.players[0].research.researched);
    EXPECT_EQ(0, qivTechOwned("NoSuchTech"));
    EXPECT_EQ(0, qivTechResearchAllowed("NoSuchTech"));
}

} // namespace

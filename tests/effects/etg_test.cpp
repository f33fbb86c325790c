// The effect event tables: the script keys, the lists they build, the NULL
// rule, sharing of compiled files, refused lines and the load's defaults.
#include <gtest/gtest.h>

#include <string>

#include "core/file.h"
#include "core/tweakfiles.h"
#include "effects/etg.h"
#include "effects/etgcompile.h"
#include "effects/etgrun.h"
#include "tests/support/temp_folder.h"

namespace {

// Feeds effect script lines to etgEventLineRead, or whole scripts to etgEventTablesLoad, and
// checks what arrives in the global event, colour and factor tables. The fixture writes small
// effects into a temporary ETG folder and makes that folder the base path, so that names in the
// lines resolve to files. Lists hold pointers to registry records, so the tests compare a list's
// entry with the record found by name. The tables are shared by all tests and freed after each; a
// test that changes a scalar tunable sets it back itself.
constexpr const char* EFFECT = "startup\n{\nnop\n}\n";

struct EtgEventTest : ::testing::Test {
    void SetUp() override
    {
        // The file named "null" has no extension on purpose: it lets a test tell a lower-case file
        // name from the upper-case word NULL.
        for (const char* name : {"a.ebg", "b.ebg", "null", "sub/c.ebg"}) {
            folder.write(std::string("ETG/") + name, EFFECT);
        }
        fileBasePathSet(folder.path().c_str());
    }
    void TearDown() override
    {
        etgEventTablesFree();
        fileBasePathSet("");
    }
    // The false asks for an existing record only. The refusal test relies on getting nullptr for a
    // file that no accepted line has named.
    static EtgEffectDef* compiled(const char* name) { return etgRegistryLookup(name, false); }
    TempFolder folder;
};

TEST_F(EtgEventTest, LinesMakeListsAndNullEmptiesThem)
{
    EXPECT_TRUE(etgEventLineRead("setFireEvent", "R1, GS_Laser, a.ebg"));
    // Spaces separate the fields as well as commas do, and a second line for the same race and gun
    // appends to the list instead of replacing it.
    EXPECT_TRUE(etgEventLineRead("setFireEvent", "R1 GS_Laser b.ebg"));
    const EtgEventList* list = etgGunEvents[0][17][ETG_GUN_FIRE];
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->effects[0], compiled("a.ebg"));
    EXPECT_EQ(list->effects[1], compiled("b.ebg"));
    // A record that is named but not yet compiled has -1 here, so any other value shows that
    // reading the line also compiled the file.
    EXPECT_NE(list->effects[0]->particleBlockCount, -1);

    // NULL drops the whole list and leaves a null slot, so the next line starts a new list with
    // count 1, not 3.
    etgEventLineRead("setFireEvent", "R1, GS_Laser, NULL");
    EXPECT_EQ(etgGunEvents[0][17][ETG_GUN_FIRE], nullptr);
    etgEventLineRead("setFireEvent", "R1, GS_Laser, b.ebg");
    ASSERT_EQ(etgGunEvents[0][17][ETG_GUN_FIRE]->count, 1);

    // Only the upper-case word empties a list; in lower case it is looked up as a file like any
    // other.
    etgEventLineRead("setHitEvent", "R2, GS_Laser, null");
    ASSERT_NE(etgGunEvents[1][17][ETG_GUN_HIT], nullptr);
    EXPECT_EQ(etgGunEvents[1][17][ETG_GUN_HIT]->effects[0], compiled("null"));
    EXPECT_FALSE(etgEventLineRead("setUnknownEvent", "R1, GS_Laser, a.ebg"));
}

TEST_F(EtgEventTest, AFileInTwoSlotsIsCompiledOnce)
{
    etgEventLineRead("setDeathEvent", "R2, CLASS_Frigate, projectile, a.ebg");
    // The folder before the name is dropped, so this is the same record as plain a.ebg; likewise
    // sub\c.ebg is found below as c.ebg.
    etgEventLineRead("setDeathEvent", "Crate, beam, ETG\\a.ebg");
    etgEventLineRead("setDamageEvent", "CLASS_Frigate, heavy, sub\\c.ebg");
    etgEventLineRead("setSpecialPurposeEffect", "EGT_CLOAK_ON, a.ebg");
    etgEventLineRead("setHyperspaceEvent", "b.ebg");
    etgEventLineRead("setAsteroidEffect", "P1, b.ebg");
    etgEventLineRead("setTractorBeamEffect", "Traders, b.ebg");
    ASSERT_NE(etgDeathEvents[1][4][1], nullptr);
    ASSERT_NE(etgDerelictDeathEvents[2][2], nullptr);
    EXPECT_EQ(etgDeathEvents[1][4][1]->effects[0], etgDerelictDeathEvents[2][2]->effects[0]);
    EXPECT_EQ(etgSpecialPurposeEffects[EGT_CLOAK_ON]->effects[0], compiled("a.ebg"));
    EXPECT_EQ(etgDamageEvents[4][ETG_DAMAGE_HEAVY]->effects[0], compiled("c.ebg"));
    EXPECT_EQ(etgHyperspaceEvent->effects[0], compiled("b.ebg"));
    EXPECT_EQ(etgHarvestEffects[2][0]->effects[0], compiled("b.ebg"));
    EXPECT_EQ(etgTractorBeamEffects[5]->effects[0], compiled("b.ebg"));
    int32_t rows = 0;
    for (const EtgRegistryEntry& entry : etgRegistry) {
        rows += entry.definition != nullptr ? 1 : 0;
    }
    // Seven lines name only three different files, so the registry holds three records.
    EXPECT_EQ(rows, 3);
}

TEST_F(EtgEventTest, ColoursFactorsAndTunables)
{
    etgEventLineRead("setBulletColor", "R2, GS_MediumEnergyCannon, 300, 1, 2");
    // 300 is 0x12C, and its ninth bit falls on the same place as green's 1. The low half stays
    // 0x012C, where adding the channels would give 0x022C.
    EXPECT_EQ(etgBulletColors[1][4], 0xFF02012Cu);
    etgEventLineRead("bigBoomFactor", "R1, CLASS_Fighter, 25");
    etgEventLineRead("bigBoomFactor", "Crate, 7");
    EXPECT_EQ(etgBigBoomFactors[0][6], 25);
    EXPECT_EQ(etgDerelictBigBoomFactors[2], 7);
    etgEventLineRead("etgSoftwareScalarHit", "0.5");
    etgEventLineRead("etgHistoryScalarMin", "32");
    EXPECT_EQ(etgSoftwareScalarHit, 0.5f);
    EXPECT_EQ(etgHistoryScalarMin, 32);
    // These values outlive the test, so they are put back by hand for the tests that follow.
    etgSoftwareScalarHit = 0.707f;
    etgHistoryScalarMin = 64;
}

// The options' effect history sets the density, kept between the tunable
// lower bound and 256.
TEST_F(EtgEventTest, TheEffectDensityFollowsTheOptionsWithinItsBounds)
{
    // A history of 10 is raised to 64 and 1000 is cut to 256. With a lower bound of 300 the upper
    // limit wins: 100 is first raised to 300, then cut to 256.
    const struct {
        int32_t bound;
        int32_t history;
        int32_t density;
    } cases[] = {{64, 256, 256}, {64, 128, 128}, {64, 10, 64}, {64, 1000, 256}, {64, -5, 64}, {300, 100, 256}};
    for (const auto& k : cases) {
        etgHistoryScalarMin = k.bound;
        etgEffectDensitySet(k.history);
        EXPECT_EQ(etgEffectDensity, k.density) << k.bound << " " << k.history;
    }
    etgHistoryScalarMin = 64;
    etgEffectDensity = 256;
}

TEST_F(EtgEventTest, NamesTheTypeTablesLackAreRefused)
{
    // Taken before the lines are read, because the setBulletColor line below gives one channel of
    // three and must leave the old colour whole.
    const uint32_t colour = etgBulletColors[0][17];
    etgEventLineRead("setFireEvent", "R9, GS_Laser, a.ebg");
    etgEventLineRead("setFireEvent", "R1, GS_Nothing, a.ebg");
    etgEventLineRead("setDeathEvent", "R1, CLASS_Nothing, damage, a.ebg");
    etgEventLineRead("setDeathEvent", "NoSuchDerelict, damage, a.ebg");
    etgEventLineRead("setSpecialPurposeEffect", "EGT_NOTHING, a.ebg");
    etgEventLineRead("setDamageEvent", "CLASS_Nothing, light, a.ebg");
    etgEventLineRead("setBulletColor", "R1, GS_Laser, 1");
    etgEventLineRead("bigBoomFactor", "Pirates, 3");
    // No record at all, so a refused line is dropped before its file is registered or compiled.
    EXPECT_EQ(compiled("a.ebg"), nullptr);
    EXPECT_EQ(etgBulletColors[0][17], colour);
}

TEST_F(EtgEventTest, TheLoadReadsTheSevenScriptsOverItsDefaults)
{
    R1BulletColor = 0xFF0000FFu;
    R2BulletColor = 0xFF00FF00u;
    folder.write("ETG/general.script", "NumberEffects 2\nsetFireEvent R1, GS_Laser, a.ebg\n");
    for (const char* script : {"R1", "R2", "P1", "P2", "P3"}) {
        folder.write(std::string("ETG/") + script + ".script", "; nothing\n");
    }
    folder.write("ETG/Traders.script", "setHitEvent Traders, GS_Laser, b.ebg\n");
    etgEventTablesLoad();
    // The script's "NumberEffects 2" does not last: after the load the value is -1.
    EXPECT_EQ(etgNumberEffects, -1);
    ASSERT_NE(etgGunEvents[0][17][ETG_GUN_FIRE], nullptr);
    ASSERT_NE(etgGunEvents[5][17][ETG_GUN_HIT], nullptr);
    for (const auto& race : etgGunEvents) {
        for (const auto& gun : race) {
            EXPECT_EQ(gun[4], nullptr);
        }
    }
    EXPECT_EQ(etgBigBoomFactors[3][2], ETG_BIG_BOOM_DEFAULT);
    EXPECT_EQ(etgDerelictBigBoomFactors[54], ETG_BIG_BOOM_DEFAULT);
    // Guns without a setBulletColor line get a race default: race 0 takes R1BulletColor and race 4
    // takes R2BulletColor.
    EXPECT_EQ(etgBulletColors[0][3], 0xFF0000FFu);
    EXPECT_EQ(etgBulletColors[4][3], 0xFF00FF00u);
    R1BulletColor = 0;
    R2BulletColor = 0;
}

TEST_F(EtgEventTest, GameStartResetEmptiesStartHistories)
{
    folder.write("ETG/limited.ebg", "maxFrequency(2)\nstartup\n{\n}\n");
    // LoadEffect compiles a file into the registry without putting it in an event table.
    etgEventLineRead("LoadEffect", "limited.ebg");
    EtgEffectDef* limited = compiled("limited.ebg");
    ASSERT_NE(limited, nullptr);
    ASSERT_EQ(limited->historySize, 2);
    limited->history[0] = 5.0f;
    limited->history[1] = 6.0f;
    etgGameStartReset();
    // The reset value lies far before any start time, so an old start cannot count against
    // maxFrequency in the next game.
    EXPECT_EQ(limited->history[0], -1e21f);
    EXPECT_EQ(limited->history[1], -1e21f);
}

TEST_F(EtgEventTest, AReloadRecompilesChangedFilesIntoTheSameRecord)
{
    etgEventLineRead("setFireEvent", "R1, GS_Laser, a.ebg");
    EtgEffectDef* before = compiled("a.ebg");
    // Sizes are in bytes: one nop and the closing end take four each. The second nop makes it 12.
    ASSERT_EQ(before->segments[0].size, 8);
    folder.write("ETG/a.ebg", "startup\n{\nnop\nnop\n}\n");
    etgReloadChangedEffects();
    // The record keeps its address over a reload, since the event lists hold pointers to it.
    EXPECT_EQ(compiled("a.ebg"), before);
    EXPECT_EQ(before->segments[0].size, 12);
    EXPECT_EQ(etgGunEvents[0][17][ETG_GUN_FIRE]->effects[0], before);
    // A file that no longer compiles keeps its definition (the error is not fatal here).
    folder.write("ETG/a.ebg", "nop\n");
    // Code outside a segment is an error, and the failed compile must leave the earlier 12 bytes
    // in place.
    etgReloadChangedEffects();
    EXPECT_EQ(compiled("a.ebg"), before);
    EXPECT_EQ(before->segments[0].size, 12);
    // The reload switches its lenient error mode off again, even after a failed file.
    EXPECT_FALSE(etgCompileReloadMode());
}

} // namespace

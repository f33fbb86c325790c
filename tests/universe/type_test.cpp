/*
 * Checks the name tables that turn numbers into type names and back. One loop walks each listed
 * table from its first row to the null name that ends it, comparing row numbers, end names and
 * both lookup directions. Further tests cover matching without regard to case, values that have no
 * row, and the table with a gap in its values. The last two tie the types to the language slots,
 * whose global strings one test swaps and puts back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/lang.h"
#include "universe/type.h"

namespace {

struct TableCase {
    const char* label;
    const TypeNameRow* table;
    // Counts the named rows only; the row with the null name that ends the table is left out.
    int rows;
    const char* first;
    const char* last;
};

const TableCase tableCases[] = {
    {"Tactics", typeTacticsTable, 3, "Evasive", "Aggressive"},
    {"Class", typeClassTable, 9, "CLASS_Mothership", "CLASS_NonCombat"},
    {"Race", typeRaceTable, 6, "R1", "Traders"},
    {"ShipType", typeShipTypeTable, 59, "AdvanceSupportFrigate", "ResearchStationTower"},
    {"ObjRace", typeObjRaceTable, 14, "R1", "Missile"},
    {"GunKind", typeGunKindTable, 5, "GUN_Fixed", "GUN_MineLauncher"},
    {"GunSound", typeGunSoundTable, 18, "GS_LargeEnergyCannon", "GS_Laser"},
    {"DockPoint", typeDockPointTable, 3, "DockingCone", "LaunchPoint"},
    {"AttachPoint", typeAttachPointTable, 3, "Heading", "AttachPoint"},
    {"Explosion", typeExplosionTable, 10, "ET_Explosion", "ET_ResourcerExplosion"},
    {"Asteroid", typeAsteroidTable, 5, "Asteroid0", "Asteroid4"},
    {"DustCloud", typeDustCloudTable, 4, "DustCloud0", "DustCloud3"},
    {"GasCloud", typeGasCloudTable, 2, "GasCloud0", "GasCloud1"},
    {"Nebula", typeNebulaTable, 1, "Nebula0", "Nebula0"},
    {"Derelict", typeDerelictTable, 55, "AngelMoon", "HyperspaceGate"},
    {"Bullet", typeBulletTable, 3, "BULLET_Projectile", "BULLET_Beam"},
    {"Missile", typeMissileTable, 2, "MISSILE_Regular", "MISSILE_Mine"},
    {"NavLight", typeNavLightTable, 1, "NAVLIGHT_Default", "NAVLIGHT_Default"},
    {"ObjType", typeObjTypeTable, 9, "Ship", "Missile"},
};

} // namespace

// Every table runs from 0 without gaps, and every name maps back to its row.
TEST(TypeNames, TablesAreDenseAndRoundTrip)
{
    for (const TableCase& c : tableCases) {
        SCOPED_TRACE(c.label);
        int rows = 0;
        // The null name is the only thing that stops this walk, so a table must end with such a
        // row. Each value has to equal its row number, which rules out gaps and repeats at once.
        while (c.table[rows].name != nullptr) {
            EXPECT_EQ(rows, c.table[rows].value);
            ++rows;
        }
        EXPECT_EQ(c.rows, rows);
        EXPECT_STREQ(c.first, typeTableName(c.table, 0));
        // For the tactics, rows ends at 3: value 2 must give Aggressive, and value 3, one past the
        // end, must give null.
        EXPECT_STREQ(c.last, typeTableName(c.table, static_cast<uint16_t>(rows - 1)));
        EXPECT_EQ(nullptr, typeTableName(c.table, static_cast<uint16_t>(rows)));
        for (int value = 0; value < rows; ++value) {
            // Derelicts repeat no name; the first row with a name wins anyway.
            EXPECT_EQ(value, typeTableValue(c.table, c.table[value].name));
        }
    }
}

TEST(TypeNames, NamesMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        int expected;
    };
    // One letter too many and one too few both give -1, so neither a prefix nor a longer word may
    // match. The empty and the null name are valid arguments that give -1 as well.
    const Case cases[] = {
        {"HeavyCruiser", 10}, {"heavycruiser", 10}, {"HEAVYCRUISER", 10},
        {"HeavyCruiserX", -1}, {"HeavyCruise", -1}, {"", -1}, {nullptr, -1},
        {"DFGFrigate", 7}, {"DDDFrigate", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(c.expected, typeShipTypeFromName(c.name));
    }
}

TEST(TypeNames, ValuesWithoutRowHaveNoName)
{
    EXPECT_EQ(nullptr, typeShipTypeName(59));
    EXPECT_EQ(nullptr, typeShipTypeName(-1));
    // A value beyond 16 bits must not wrap onto row 0.
    EXPECT_EQ(nullptr, typeShipTypeName(0x10000));
    // The effect events leave out value 11. The neighbours 10 and 12 still have their names, so a
    // lookup must go by a row's value and not by its position.
    EXPECT_EQ(nullptr, typeTableName(typeEffectEventTable, 11));
    EXPECT_STREQ("EGT_LIGHTNING_GLOW", typeTableName(typeEffectEventTable, 10));
    EXPECT_STREQ("EGT_BULLET_DEFLECT", typeTableName(typeEffectEventTable, 12));
}

TEST(TypeNames, EffectEventsSkipEleven)
{
    EXPECT_EQ(0, typeEffectEventFromName("EGT_MINE_WALL_EFFECT"));
    EXPECT_EQ(1, typeEffectEventFromName("egt_burst_charing_effect"));
    EXPECT_EQ(10, typeEffectEventFromName("EGT_LIGHTNING_GLOW"));
    EXPECT_EQ(12, typeEffectEventFromName("EGT_BULLET_DEFLECT"));
    EXPECT_EQ(19, typeEffectEventFromName("EGT_CAUGHT_GRAVWELL"));
    // The spelling in the table is the key: the name with CHARING above is found and this one is
    // not.
    EXPECT_EQ(-1, typeEffectEventFromName("EGT_BURST_CHARGING_EFFECT"));
}

TEST(TypeNames, PerTableLookupsUseTheirTable)
{
    EXPECT_EQ(2, typeTacticsFromName("aggressive"));
    EXPECT_STREQ("CLASS_Frigate", typeClassName(4));
    EXPECT_EQ(5, typeRaceFromName("traders"));
    EXPECT_EQ(9, typeGunSoundFromName("GS_MissleLauncher"));
    EXPECT_EQ(-1, typeGunSoundFromName("GS_MissileLauncher"));
    // The same name stands in two tables with different values, 21 among the derelicts and 0 among
    // the ship types.
    EXPECT_EQ(21, typeDerelictFromName("AdvanceSupportFrigate"));
    EXPECT_EQ(0, typeShipTypeFromName("AdvanceSupportFrigate"));
    EXPECT_STREQ("Effect", typeObjTypeName(7));
    EXPECT_EQ(13, typeObjRaceFromName("missile"));
}

// Display names come from the language slots named after the type.
TEST(TypeNames, NiceNamesReadTheirLanguageSlots)
{
    // The language strings are global, so the three slots are kept here and put back below for the
    // tests that run later.
    const char* saved[3] = {langStrings[strHeavyCruiser], langStrings[strCLASS_Frigate],
                            langStrings[strCoverageUnits]};
    langStrings[strHeavyCruiser] = "Heavy Cruiser";
    langStrings[strCLASS_Frigate] = "Frigate";
    langStrings[strCoverageUnits] = "units";
    EXPECT_STREQ("Heavy Cruiser", typeShipTypeNiceName(10));
    EXPECT_STREQ("Frigate", typeClassNiceName(4));
    EXPECT_STREQ("units", typeShipViewLabel(11));
    EXPECT_STREQ(LANG_NO_STRING, typeShipViewLabel(0));
    langStrings[strHeavyCruiser] = saved[0];
    langStrings[strCLASS_Frigate] = saved[1];
    langStrings[strCoverageUnits] = saved[2];
}

// The ship-type and class slots follow the type tables one to one.
TEST(TypeNames, LanguageSlotsFollowTheTypeTables)
{
    for (int type = 0; type < TYPE_SHIP_TYPE_COUNT; ++type) {
        // A ship type's number is also the number of its language slot, so a new type needs its
        // slot at the same place.
        EXPECT_EQ(type, langKeyIndex(("str" + std::string(typeShipTypeName(type))).c_str()));
    }
    for (int c = 0; c < TYPE_CLASS_COUNT; ++c) {
        // The classes sit in one block: class 4 must have the slot four after that of the
        // mothership class.
        EXPECT_EQ(strCLASS_Mothership + c, langKeyIndex(("str" + std::string(typeClassName(c))).c_str()));
    }
}

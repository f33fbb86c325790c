// Key bindings: translation of pressed keys, the language defaults, the saved
// keys of the options file settled at start-up, and the key names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/kbd.h"
#include "core/lang.h"
#include "core/maincmdline.h"
#include "core/mainoptions.h"
#include "tests/support/sample_fonts.h"
#include "ui/kb.h"

namespace {

// Row numbers, used alike as indices into kbBindingTable and mainHotKeys.
constexpr int32_t MOVE = 9, DOCK = 4, HARVEST = 8, PREVIOUS_FOCUS = 2, SHIP_SPECIAL = 13, NEXT_FORMATION = 0;

// The options and key tables are global, so reset runs on both sides of each test. Options take
// effect in kbBindingsSetup, which every test calls itself once it has set them.
class KeyBindings : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void SetUp() override { reset(); }
    void TearDown() override
    {
        reset();
        // Lets go of the Z that BoundKeysHeldAndCommitAndCancel holds down.
        kbdInit();
    }
    static void reset()
    {
        // All zeros means that no keys were saved, and kbBindingsSetup then uses the language's
        // defaults. A zero among other keys means that this one action is unbound.
        std::fill(std::begin(mainHotKeys), std::end(mainHotKeys), 0);
        mainNoKeyBindings = 0;
        mainPilotView = 0;
        langLanguage = 0;
    }
    // Call it after kbBindingsSetup, when the table exists. The first call fills every row with
    // its action key, so actions the test does not name count as saved and a later 0 reads as
    // unbound.
    static void saved(int32_t action, int32_t key)
    {
        if (std::all_of(std::begin(mainHotKeys), std::end(mainHotKeys), [](int32_t k) { return k == 0; })) {
            for (int32_t i = 0; i < KB_ACTIONS; ++i) {
                mainHotKeys[i] = int32_t(kbBindingTable != nullptr ? kbBindingTable[i].actionKey : 0);
            }
        }
        mainHotKeys[action] = key;
    }
};

TEST_F(KeyBindings, PressedKeysBecomeTheirActionKeys)
{
    kbBindingsSetup();
    EXPECT_EQ('M', kbKeyTranslate('M'));
    EXPECT_EQ('G', kbKeyTranslate('G')) << "G is not bindable";
    // W now gives M, the key the action is known by. M itself gives 0, so a key moved away from an
    // action no longer triggers it.
    kbBindingTable[MOVE].boundKey = 'W';
    EXPECT_EQ('M', kbKeyTranslate('W'));
    EXPECT_EQ(0, kbKeyTranslate('M')) << "M is bindable and bound to nothing";
    EXPECT_EQ('G', kbKeyTranslate('G'));
    EXPECT_EQ(300, kbKeyTranslate(300)) << "codes past the table pass through";
}

TEST_F(KeyBindings, LanguageDefaults)
{
    const struct {
        int32_t language, action;
        uint32_t key;
    } cases[] = {
        {0, MOVE, 'M'},          {2, MOVE, 'W'}, {1, DOCK, 'A'}, {1, HARVEST, 'C'}, {1, PREVIOUS_FOCUS, 'X'},
        {1, MOVE, 'D'},          {3, DOCK, 'A'}, {3, MOVE, 'D'}, {4, DOCK, 'A'},    {4, MOVE, 'M'},
        {1, NEXT_FORMATION, 9},  {7, MOVE, 'M'},
    };
    for (const auto& c : cases) {
        langLanguage = c.language;
        // Each call rebuilds the table for the current language, so nothing carries over from the
        // case before.
        kbBindingsSetup();
        EXPECT_EQ(c.key, kbBindingTable[c.action].boundKey) << "language " << c.language << " action " << c.action;
        EXPECT_EQ(c.key, kbBindingTable[c.action].defaultKey);
        EXPECT_EQ(uint32_t(KB_BOUND), kbBindingTable[c.action].state);
    }
    langLanguage = 1;
    kbBindingsSetup();
    // Translation is a single step: X gives C and stops there, although pressing C itself gives H.
    EXPECT_EQ('D', kbKeyTranslate('A')) << "French Dock on A";
    EXPECT_EQ('H', kbKeyTranslate('C')) << "French Harvest on C";
    EXPECT_EQ('C', kbKeyTranslate('X')) << "French Previous focus on X";
}

// Saved keys that are unbindable, out of range or held twice are settled as
// the start-up does it: the later row keeps a key held twice.
TEST_F(KeyBindings, SavedKeysAreSettled)
{
    kbBindingsSetup();
    saved(MOVE, 'W');
    saved(DOCK, 'W');      // earlier than MOVE: loses W
    saved(HARVEST, 'G');   // not bindable: back to H
    saved(SHIP_SPECIAL, 0x15A); // past the key codes: back to Z
    saved(PREVIOUS_FOCUS, -7);
    saved(NEXT_FORMATION, 0); // unbound
    // DOCK is row 4 and MOVE row 9, so W stays with MOVE and DOCK ends at 0. No row holds D any
    // more, so pressing it gives 0.
    kbBindingsSetup();
    EXPECT_EQ(uint32_t('W'), kbBindingTable[MOVE].boundKey);
    EXPECT_EQ(0u, kbBindingTable[DOCK].boundKey);
    EXPECT_EQ(uint32_t(KB_UNBOUND), kbBindingTable[DOCK].state);
    EXPECT_EQ(uint32_t('H'), kbBindingTable[HARVEST].boundKey);
    EXPECT_EQ(uint32_t('Z'), kbBindingTable[SHIP_SPECIAL].boundKey);
    EXPECT_EQ(uint32_t('C'), kbBindingTable[PREVIOUS_FOCUS].boundKey);
    EXPECT_EQ(0u, kbBindingTable[NEXT_FORMATION].boundKey);
    EXPECT_EQ(uint32_t(KB_UNBOUND), kbBindingTable[NEXT_FORMATION].state);
    EXPECT_EQ('M', kbKeyTranslate('W'));
    EXPECT_EQ(0, kbKeyTranslate('D'));
}

TEST_F(KeyBindings, NoBindPassesEveryKeyThrough)
{
    mainNoKeyBindings = 1;
    kbBindingsSetup();
    saved(MOVE, 'W');
    kbBindingsSetup();
    EXPECT_EQ(uint32_t('M'), kbBindingTable[MOVE].boundKey) << "saved keys fall back to the action keys";
    // No row holds W here, so with bindings on it would give 0; with them off it comes back
    // unchanged.
    for (int key : {int('W'), int('M'), int('G'), 9, 20}) {
        EXPECT_EQ(key, kbKeyTranslate(key));
    }
}

TEST_F(KeyBindings, PilotViewKeepsQ)
{
    kbBindingsSetup();
    EXPECT_EQ(1, kbKeyBindable['Q']);
    // The flag is read while the bindings are set up, so it needs a second setup to count.
    mainPilotView = 1;
    kbBindingsSetup();
    EXPECT_EQ(0, kbKeyBindable['Q']);
    EXPECT_EQ('Q', kbKeyTranslate('Q'));
}

TEST_F(KeyBindings, BoundKeysHeldAndCommitAndCancel)
{
    kbdInit();
    kbBindingsSetup();
    kbdLatchedState['Z'] |= KBD_DOWN;
    EXPECT_NE(0, kbBoundKeyDown(SHIP_SPECIAL));
    kbBindingTable[SHIP_SPECIAL].boundKey = 'Q';
    EXPECT_EQ(0, kbBoundKeyDown(SHIP_SPECIAL));
    EXPECT_EQ('Q', kbBoundKeyGet(SHIP_SPECIAL));
    EXPECT_EQ(0, kbBoundKeyGet(KB_ACTIONS));
    // Restore undoes table changes made since the last setup or commit. Commit copies the bound
    // keys to mainHotKeys and becomes the new point to return to; the defaults go back past it, to
    // Z.
    kbBindingsRestore();
    EXPECT_EQ('Z', kbBoundKeyGet(SHIP_SPECIAL)) << "Cancel";
    kbBindingTable[SHIP_SPECIAL].boundKey = 'Q';
    kbBindingsCommit();
    EXPECT_EQ('Q', mainHotKeys[SHIP_SPECIAL]);
    EXPECT_EQ('M', mainHotKeys[MOVE]);
    kbBindingsRestore();
    EXPECT_EQ('Q', kbBoundKeyGet(SHIP_SPECIAL)) << "committed";
    kbBindingsDefault();
    EXPECT_EQ('Z', kbBoundKeyGet(SHIP_SPECIAL));
}

TEST_F(KeyBindings, KeyNames)
{
    kbBindingsSetup();
    EXPECT_STREQ("---", opKeyNameGet(0));
    EXPECT_STREQ("A    ", opKeyNameGet(65));
    EXPECT_STREQ("[ERR]", opKeyNameGet(48));
    // 0x141 & 0xFF is 0x41, the code of A.
    EXPECT_STREQ("A    ", opKeyNameGet(0x141)) << "low 8 bits";
    EXPECT_STREQ("F12", opKeyNameGet(123));
    EXPECT_EQ(strAKEY, kbKeyNameString['A']);
    EXPECT_EQ(strNUMDOTKEY, kbKeyNameString[110]);
    // F12 is code 123, 11 past F1 at 112, so the string numbers of the function keys have to be
    // consecutive.
    EXPECT_EQ(strF1KEY + 11, kbKeyNameString[123]);
    EXPECT_EQ(-1, kbKeyNameString[48]);
}

} // namespace

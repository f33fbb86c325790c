// Cinematics files: what the reader builds from a written scene (angles in
// radians, instance suffixes, parents after the records without one, static
// records), the files it refuses, and the poses and references looked up in
// a loaded cinematic on the sample statics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/lebytes.h"
#include "nis_fixture.h"
#include "script/nis.h"
#include "script/nisorient.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/test_universe.h"
#include "universe/type.h"

namespace {

// Two moving ships, the second the parent of the first, and a static asteroid.
niswrite::Scene scene()
{
    // The first record names a parent that is pushed after it, so the read-back test can see the
    // records being reordered. Other tests lean on these values: a loop time of 4 is refused
    // because the length is 4.
    niswrite::Scene s;
    s.length = 4;
    s.objects.push_back(
        nisObject(0, "LightInterceptor", {nisKey(0, 1, 2, 3, 180, 90, -45), nisKey(4, 5, 6, 7)}, "Carrier(2)"));
    s.objects.push_back(nisObject(1, "Carrier(2)", {nisKey(0), nisKey(2, 10), nisKey(4, 20)}));
    s.objects.push_back(nisObject(6, "Asteroid2", {nisKey(0, 100, 200, 300, 0, 0, 90)}));
    s.cameras.push_back({nisKey(0, -50), nisKey(4, 50)});
    return s;
}

NisHeader* parse(const std::vector<uint8_t>& bytes, std::string* why = nullptr)
{
    char text[128] = "";
    NisHeader* header = nisParse(bytes.data(), bytes.size(), text, sizeof text);
    if (why != nullptr) {
        *why = text;
    }
    return header;
}

TEST(NisFile, AWrittenSceneReadsBack)
{
    NisHeader* h = parse(niswrite::write(scene()));
    ASSERT_NE(nullptr, h);
    EXPECT_FLOAT_EQ(4.0f, h->length);
    EXPECT_LT(h->loopTime, 0.0f);
    ASSERT_EQ(3, h->objectCount);
    ASSERT_EQ(1, h->cameraCount);
    EXPECT_EQ(-1, h->focusObject);
    EXPECT_EQ(0, h->eventCount);
    EXPECT_EQ(nullptr, h->events);
    // The record with a parent goes behind those without one.
    EXPECT_STREQ("Carrier", h->objects[0].name);
    EXPECT_EQ(2, h->objects[0].instance);
    EXPECT_STREQ("Asteroid2", h->objects[1].name);
    EXPECT_EQ(0, h->objects[1].instance);
    const NisObjectRecord& fighter = h->objects[2];
    EXPECT_STREQ("LightInterceptor", fighter.name);
    EXPECT_STREQ("Carrier", fighter.parentName);
    EXPECT_EQ(2, fighter.parentInstance);
    // A guard entry before the keys, a copy of the last after them.
    ASSERT_EQ(4, fighter.keyCount);
    EXPECT_FLOAT_EQ(1.0f, fighter.x[1]);
    EXPECT_FLOAT_EQ(fighter.times[2], fighter.times[3]);
    EXPECT_FLOAT_EQ(float(M_PI), fighter.rx[1]) << "180 degrees in the file";
    EXPECT_FLOAT_EQ(float(M_PI / 2), fighter.ry[1]);
    EXPECT_FLOAT_EQ(float(-M_PI / 4), fighter.rz[1]);
    EXPECT_EQ(NIS_STATIC_KEYS, h->objects[1].keyCount) << "one key is written static";
    // Two keys plus the guard and the copy make 4 entries, as for the fighter. Three keys would
    // make 5 by the same rule, yet the count is 6, and that difference keeps such a record apart
    // from a static one.
    EXPECT_EQ(6, h->objects[0].keyCount) << "three keys are never mistaken for static";
    nisDelete(h);
}

// Changes one word of a written scene.
std::vector<uint8_t> withWord(size_t at, uint32_t value)
{
    // The scene is written anew for each call and its size stays the same, so one little-endian
    // word is the sole difference from a good file. The offset is not checked and must leave four
    // bytes before the end.
    std::vector<uint8_t> bytes = niswrite::write(scene());
    lebytesPutU32(bytes.data() + at, value);
    return bytes;
}

std::vector<uint8_t> withReal(size_t at, float value)
{
    std::vector<uint8_t> bytes = niswrite::write(scene());
    lebytesPutF32(bytes.data() + at, value);
    return bytes;
}

TEST(NisFile, FilesThatDoNotFitAreRefused)
{
    const std::vector<uint8_t> good = niswrite::write(scene());
    // The patches below rely on this layout: the main block's length is the word at 20, object
    // records start at 132 and take 56 bytes, and within a record the name is at 4, the parent at
    // 8, the category at 12, the key count at 16 and the offset of the times at 24.
    const uint32_t mainLength = lebytesU32(good.data() + 20);
    const uint32_t firstTimes = lebytesU32(good.data() + 132 + 24);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Several values sit right at a limit. A times offset of mainLength - 4 leaves room for one
    // float, and a camera offset of mainLength leaves room for nothing. The key count 0x40000000
    // times 4 bytes is 2 to the 32nd, which wraps to 0 in 32 bits, so a size check in that width
    // would let it through.
    std::vector<Case> cases = {
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 100), "header"},
        {"strings past the end", std::vector<uint8_t>(good.begin(), good.end() - 1), "do not fit"},
        {"main block below the header", withWord(20, 64), "do not fit"},
        {"negative object count", withWord(36, 0xFFFFFFFFu), "records"},
        {"objects past the main block", withWord(36, 1000), "records"},
        {"unaligned objects", withWord(40, 133), "records"},
        {"cameras past the main block", withWord(48, mainLength), "records"},
        {"a key count of one", withWord(132 + 16, 1), "key count"},
        {"a huge key count", withWord(132 + 16, 0x40000000u), "key count"},
        {"times outside the block", withWord(132 + 24, mainLength - 4), "key arrays"},
        {"unaligned times", withWord(132 + 24, firstTimes + 2), "key arrays"},
        {"the category the loader sets", withWord(132 + 12, NIS_CAT_MISSILE), "category"},
        {"a name past the strings", withWord(132 + 4, 0x10000), "name"},
        {"a parent past the strings", withWord(132 + 8, 0x10000), "name"},
        {"times going back", withReal(firstTimes + 8, -5.0f), "not in order"},
        {"a value not finite", withReal(firstTimes, NAN), "not in order"},
        {"a negative length", withReal(28, -1.0f), "length"},
        {"a loop time at the length", withReal(32, 4.0f), "loop"},
    };
    // A name without its terminator inside the string block.
    std::vector<uint8_t> unterminated = good;
    // The string block ends the file, so its last byte is the terminator of the last name.
    // Replacing it leaves the lengths and offsets valid, and it takes a check for the terminator
    // itself to refuse the file.
    unterminated.back() = 'x';
    cases.push_back({"an unterminated name", unterminated, "name"});
    for (const Case& c : cases) {
        std::string why;
        NisHeader* h = parse(c.bytes, &why);
        EXPECT_EQ(nullptr, h) << c.what;
        EXPECT_NE(std::string::npos, why.find(c.reason)) << c.what << ": " << why;
        nisDelete(h);
    }
}

TEST(NisFile, RecordsSharingArraysAreBounded)
{
    // Every record names the same few keys: the copies could outgrow the file.
    niswrite::Scene s;
    s.length = 1;
    for (int i = 0; i < 40; ++i) {
        s.objects.push_back(nisObject(0, "Carrier", {nisKey(0), nisKey(1)}));
    }
    std::vector<uint8_t> bytes = niswrite::write(s);
    const uint32_t mainLength = lebytesU32(bytes.data() + 20);
    for (int i = 0; i < 40; ++i) {
        // Each of the eight arrays fits on its own: mainLength / 64 floats take a sixteenth of the
        // block, starting at 132. Together they make half a block per record, so 40 records ask
        // for copies of about 20 times the main block.
        lebytesPutU32(bytes.data() + 132 + 56 * i + 16, mainLength / 64);
        for (int k = 0; k < 8; ++k) {
            lebytesPutU32(bytes.data() + 132 + 56 * i + 24 + 4 * k, 132);
        }
    }
    std::string why;
    EXPECT_EQ(nullptr, parse(bytes, &why));
}

class NisLoaded : public TestUniverseFixture {};

TEST_F(NisLoaded, NamesResolveByCategory)
{
    niswrite::Scene s = scene();
    s.objects.push_back(nisObject(3, "Missile", {nisKey(0), nisKey(1)}));
    s.objects.push_back(nisObject(6, "Missile", {nisKey(0), nisKey(1)}));
    s.objects.push_back(nisObject(10, "Shipwreck", {nisKey(0), nisKey(1)}));
    const std::vector<uint8_t> bytes = niswrite::write(s);
    TempFolderScene folder(bytes);
    NisHeader* h = nisLoad(folder.name(), nullptr);
    // The five records without a parent keep their written order as 0 to 4, and the interceptor
    // moves behind them to 5. The indices below rest on this order.
    ASSERT_EQ(6, h->objectCount);
    EXPECT_EQ(typeShipTypeFromName("Carrier"), h->objects[0].type);
    EXPECT_EQ(1u, h->objects[0].category);
    EXPECT_EQ(-1, h->objects[0].parent);
    EXPECT_EQ(typeAsteroidFromName("Asteroid2"), h->objects[1].type);
    EXPECT_EQ(NIS_CAT_MISSILE, h->objects[2].category) << "a missile of the race in category 3";
    EXPECT_EQ(3, h->objects[2].type);
    EXPECT_EQ(NIS_CAT_ASTEROID, h->objects[3].category) << "under an asteroid category the name is a type";
    EXPECT_EQ(typeAsteroidFromName("Missile"), h->objects[3].type);
    EXPECT_EQ(TEST_SHIPWRECK, h->objects[4].type);
    EXPECT_EQ(typeShipTypeFromName("LightInterceptor"), h->objects[5].type);
    EXPECT_EQ(0, h->objects[5].parent) << "the parent is the carrier with instance 2";

    // References: category prefix, the separator before the suffix, missiles.
    EXPECT_EQ(0, nisObjectIndexByName(h, "R2\\Carrier (2)"));
    EXPECT_EQ(0, nisObjectIndexByName(h, "R2/carrier (2)"));
    EXPECT_EQ(-1, nisObjectIndexByName(h, "R2\\Carrier(2)")) << "looks for Carrie";
    EXPECT_EQ(-1, nisObjectIndexByName(h, "Carrier (2)")) << "no prefix is category 0";
    EXPECT_EQ(5, nisObjectIndexByName(h, "LightInterceptor"));
    EXPECT_EQ(2, nisObjectIndexByName(h, "P2\\Missile")) << "a missile answers to its race";
    EXPECT_EQ(-1, nisObjectIndexByName(h, "P1\\Missile"));
    EXPECT_EQ(4, nisObjectIndexByName(h, "Derelicts\\Shipwreck"));

    // Poses: the first match, any key at -1, the centre mark first.
    Vector3 p;
    Matrix3 m;
    EXPECT_EQ(1, nisFindObjectPose(&p, &m, h, -1, -1, -1));
    EXPECT_FLOAT_EQ(0.0f, p.y) << "record 0 at its entry 0";
    EXPECT_EQ(1, nisFindObjectPose(&p, &m, h, 6, -1, -1));
    EXPECT_FLOAT_EQ(-300.0f, p.x) << "(-z, x, y)";
    EXPECT_FLOAT_EQ(100.0f, p.y);
    EXPECT_FLOAT_EQ(200.0f, p.z);
    Matrix3 expected;
    nisEulerToMatrix(&expected, 0, 0, float(M_PI / 2));
    EXPECT_FLOAT_EQ(expected.m12, m.m12);
    // The mark wins over the requested category: the shipwreck was written under 10 but answers a
    // lookup for 1. The carrier's entry 2 is its key at 2 s with x 10, which would give a y of 10
    // instead of 0.
    h->objects[4].category |= NIS_CENTRE_MARK;
    EXPECT_EQ(1, nisFindObjectPose(&p, &m, h, 1, -1, 2));
    EXPECT_FLOAT_EQ(-0.0f, p.x);
    EXPECT_FLOAT_EQ(0.0f, p.y) << "the marked shipwreck, not the carrier";
    // The mark has to go before the next lookup, or the marked record could answer for category 7
    // as well and the result without a match would not be seen.
    h->objects[4].category &= ~NIS_CENTRE_MARK;
    EXPECT_EQ(0, nisFindObjectPose(&p, &m, h, 7, -1, -1));
    EXPECT_FLOAT_EQ(0.0f, p.x);
    EXPECT_FLOAT_EQ(1.0f, m.m11);
    nisDelete(h);
}

TEST_F(NisLoaded, ABadFileEndsTheProgramWithItsReason)
{
    std::vector<uint8_t> bytes = niswrite::write(scene());
    lebytesPutU32(bytes.data() + 36, 1000);
    TempFolderScene folder(bytes);
    // Where nisParse returns null with a reason, nisLoad exits. EXPECT_EXIT runs the call in a
    // child process, so the test program itself goes on, and matches the reason against the
    // child's error output.
    EXPECT_EXIT(nisLoad(folder.name(), nullptr), testFatalExit(), "records do not fit");
}

} // namespace

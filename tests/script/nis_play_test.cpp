// Cinematics playback on the sample statics: the sample cinematic played
// over universe time through the cinematics task (objects and the camera
// along their curves, events in order, letterbox and fade, the end and its
// callback), loops and skips with their silent replays, static records,
// objects kept at the end, props and missiles, and objects the universe
// takes away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "core/maingame.h"
#include "nis_fixture.h"
#include "render/btg.h"
#include "render/camera.h"
#include "render/light.h"
#include "script/nisorient.h"
#include "tests/support/test_universe.h"
#include "universe/otherstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"

namespace {

// The end callback takes no arguments, so it can report only through a global. SetUp puts the
// count back to 0, or one test's endings would be counted in the next.
int endCalls = 0;
void onEnd()
{
    ++endCalls;
}

class NisPlay : public TestUniverseFixture {
protected:
    const Vector3 origin = {1000, -500, 250};
    const Matrix3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        // The playback state, the parser and the call log are globals that outlive a test. They
        // are reset after the universe is set up, so the log holds no calls from that setup and
        // the event counts start at zero.
        mainGameRunning = 1;
        nisShell.gameRunning = &mainGameRunning;
        endCalls = 0;
        nisParser = {};
        nisState = {};
        nisGameEndReset();
        callLogClear();
    }
    void TearDown() override
    {
        // The cinematic is stopped first, while the universe that holds its ships still stands.
        // The base class takes the universe down last.
        nisCurrentStop();
        nisState = {};
        mainGameRunning = 0;
        nisShell = {};
        TestUniverseFixture::TearDown();
    }
    // Runs the task for whole seconds' worth of steps.
    static void run(float seconds)
    {
        // A step is 1/16 s, so run(0.5625f) makes 9 steps. Rounding matters where the span is a
        // float difference such as 3.0f - time: cut off instead, 30.9999 would lose a whole step.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 16)); ++i) {
            nisTaskStep();
        }
    }
    // The position of file axes at the origin.
    Vector3 world(float x, float y, float z) const { return {origin.x - z, origin.y + x, origin.z + y}; }
    // Names logged since the last clear, in order.
    static std::vector<std::string> logged()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < callLogCount(); ++i) {
            // An entry without a name becomes an empty string, so positions in the result still
            // match positions in the log.
            names.emplace_back(callLogEntry(i) != nullptr ? callLogEntry(i) : "");
        }
        return names;
    }
};

// A channel's value at a time, on a curve of its own.
template <typename Record>
float channelAt(const float* channel, const Record& record, float t)
{
    // Object and camera records both work here, since each has keyCount, times and tcb. The curve
    // is built afresh from the header, so the value does not depend on the state of the curves the
    // playback is using.
    Spline curve;
    splineSetTCB(&curve, record.keyCount, channel, record.times, record.tcb);
    return splineStep(&curve, t);
}

void expectAt(const Vector3& expected, const Vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-2) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-2) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-2) << what;
}

TEST_F(NisPlay, TheSampleCinematicPlaysToItsEnd)
{
    NisHeader* header = nisLoad("nis\\sample.nis", "nis\\sample.script");
    nisStartCurrent(header, &origin, &identity, onEnd);
    NisPlaying* playing = nisCurrentPlaying;
    ASSERT_NE(nullptr, playing);
    EXPECT_EQ(1, nisIsPlaying);
    EXPECT_EQ(1, nisCameraActive);
    ASSERT_NE(nullptr, nisCamera);
    EXPECT_EQ(1, nisTaskContinueRequested);
    // Events at time 0 fire at the start.
    EXPECT_FLOAT_EQ(1.0f, nisFadeLevel) << "fadeSet 100%";
    EXPECT_FLOAT_EQ(0.0f, nisFadeTarget);
    // These pointers belong to the running cinematic. They are good until it ends at 6 s, and the
    // checks after that read globals alone.
    auto* frigate = playing->objects[0].object;
    auto* mothership = playing->objects[1].object;
    auto* wreck = playing->objects[2].object;
    ASSERT_NE(nullptr, frigate);
    ASSERT_NE(nullptr, mothership);
    ASSERT_NE(nullptr, wreck);
    EXPECT_EQ(OBJ_ShipType, frigate->objtype);
    EXPECT_EQ(OBJ_DerelictType, wreck->objtype);
    // The flag 0x80 and the health of 1.0e21 mark an object the cinematic is driving. Both are
    // undone for objects kept at the end, which KeptObjectsStayWithFullHealth checks.
    EXPECT_NE(0u, frigate->flags & 0x80);
    EXPECT_NE(0u, frigate->flags & 0x408004u);
    EXPECT_EQ(1.0e21f, static_cast<ImpactObject*>(frigate)->health);
    // Static records stand at their pose from the start.
    expectAt(world(300, -400, 500), wreck->position, "the shipwreck");
    expectAt(world(0, 0, -2000), mothership->position, "the mothership");
    Matrix3 pose;
    nisEulerToMatrix(&pose, 10 * float(M_PI) / 180, 20 * float(M_PI) / 180, 30 * float(M_PI) / 180);
    EXPECT_NEAR(pose.m12, wreck->rotation.m12, 1e-5);

    // Halfway through the fade in, with the bars sliding in.
    run(0.5f);
    // The tolerance allows for one step: the level changes by 1/16 = 0.0625 per step over the
    // one-second fade.
    EXPECT_NEAR(0.5f, nisFadeLevel, 0.07f);
    EXPECT_GT(nisLetterboxLevel, 0.3f);
    EXPECT_EQ(0, nisLetterboxOn);
    // This brings the time to 1.0625 s, one step past the full second, so that both the fade and
    // the bars have finished.
    run(0.5625f);
    EXPECT_EQ(1, nisLetterboxOn) << "in after a second";
    EXPECT_FLOAT_EQ(0.0f, nisFadeLevel);

    // The frigate passes its key at 3 s; the camera moves along its path.
    const Vector3 eyeBefore = nisCamera->eyeposition;
    run(3.0f - playing->time);
    EXPECT_NEAR(3.0f, playing->time, 1e-4);
    expectAt(world(600, 0, 0), frigate->position, "the frigate at its second key");
    EXPECT_GT(nisCamera->eyeposition.y, eyeBefore.y) << "camera x maps to world y";
    EXPECT_GT(frigate->velocity.y, 0.0f) << "the step's displacement";
    expectAt(world(0, 0, -2000), mothership->position, "a static record never moves");

    // The events so far, in their order.
    const std::vector<std::string> names = logged();
    // The log also takes names that are not script events, such as nisStop, so the script's events
    // are picked out before the order is compared.
    std::vector<std::string> events;
    for (const std::string& n : names) {
        if (n == "fadeSet" || n == "fadeTo" || n == "focusAtEnd" || n == "textCard" || n == "soundEvent" ||
            n == "speechEvent" || n == "fleetSpeechEvent" || n == "invincible" || n == "hide") {
            events.push_back(n);
        }
    }
    const std::vector<std::string> expected = {"fadeSet",          "fadeTo",     "focusAtEnd",
                                               "textCard",         "soundEvent", "speechEvent",
                                               "fleetSpeechEvent", "invincible", "hide"};
    EXPECT_EQ(expected, events);
    EXPECT_EQ(1, nisTextCardCount) << "shown at 1 s";

    run(3.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying) << "ended at 6 s";
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(0, nisIsPlaying);
    EXPECT_EQ(nullptr, nisCamera);
    EXPECT_EQ(nullptr, nisCurrentHeader);
    EXPECT_FLOAT_EQ(0.0f, nisFadeLevel) << "the fade is undone at the end";
    // callLogFind gives the log's count when it finds nothing, so a result that differs from the
    // count means the name was logged.
    EXPECT_NE(callLogCount(), callLogFind("nisStop"));
}

// A scene of one moving ship with events on both sides of the loop time.
class NisLoop : public NisPlay {
protected:
    std::unique_ptr<TempFolderScene> folder;
    NisHeader* load(float loopTime, const std::string& script)
    {
        niswrite::Scene s;
        s.length = 10;
        s.loopTime = loopTime;
        s.objects.push_back(nisObject(0, "LightInterceptor", {nisKey(0), nisKey(10, 1000)}));
        s.cameras.push_back({nisKey(0), nisKey(10, 50, 30, 100)});
        folder = std::make_unique<TempFolderScene>(niswrite::write(s));
        folder->write("nis/test.script", script);
        NisHeader* h = nisLoad(folder->name(), "nis\\test.script");
        // The folder goes before playback starts, and the data path returns to the sample data.
        // What the scene needs from its own folder must therefore be read inside nisLoad. The
        // caller gets the header and hands it on to nisStartCurrent.
        folder.reset();
        return h;
    }
};

TEST_F(NisLoop, ALoopReplaysTheEarlyEventsSilently)
{
    NisHeader* h = load(4, "with LightInterceptor\n"
                           "at 1\n"
                           "soundEvent 1025\n"
                           "}\n"
                           "fadeTo 0.5, 0\n"
                           "at 6\n"
                           "fadeSet 0.25\n");
    nisStartCurrent(h, &origin, &identity, onEnd);
    // The 160 steps reach the length of 10 exactly, and the time is set back to 4 in the last of
    // them. The events before the loop time are replayed in the step after that, as the counts
    // below show.
    run(10.0f);
    ASSERT_NE(nullptr, nisCurrentPlaying);
    EXPECT_NEAR(4.0f, nisCurrentPlaying->time, 1e-3) << "back at the loop time";
    EXPECT_EQ(1u, callLogCountOf("soundEvent"));
    EXPECT_EQ(1u, callLogCountOf("fadeSet"));
    // The fadeSet at 6 s left the level at 0.25. Clearing it first means that the 0.5 checked
    // below can come only from the replayed fadeTo at 1 s.
    nisFadeLevel = nisFadeTarget = 0.0f;
    run(0.0625f);
    EXPECT_EQ(1u, callLogCountOf("soundEvent")) << "the sound is not replayed";
    EXPECT_EQ(2u, callLogCountOf("fadeTo")) << "settings are";
    EXPECT_FLOAT_EQ(0.5f, nisFadeLevel);
    // The time is now 4 + 0.0625 + 2 = 6.0625, just past the fadeSet at 6 s for the second time.
    run(2.0f);
    EXPECT_EQ(2u, callLogCountOf("fadeSet")) << "events after the loop time fire again";
    const float x = channelAt(nisCurrentPlaying->header->objects[0].x, nisCurrentPlaying->header->objects[0],
                              nisCurrentPlaying->time);
    expectAt(world(x, 0, 0), nisCurrentPlaying->objects[0].object->position, "the ship on its curve after the loop");
    EXPECT_EQ(0, endCalls);
}

TEST_F(NisLoop, SkippingSuppressesOneShotsButKeepsSettings)
{
    NisHeader* h = load(-1, "at 1\n"
                            "fadeTo 0.75, 0\n"
                            "at 5\n"
                            "with LightInterceptor\n"
                            "deathDamage\n"
                            "speechEvent 4\n"
                            "}\n"
                            "fadeTo 0.25, 0\n");
    nisStartCurrent(h, &origin, &identity, onEnd);
    run(3.0f);
    // The skip does not end the scene itself. It moves the time to one step before the end, 10 -
    // 0.0625 = 9.9375, and the next step handles the events between 3 s and the end.
    nisSkipToEnd();
    EXPECT_FLOAT_EQ(9.9375f, nisCurrentPlaying->time);
    run(0.0625f);
    // The replayed span ends the cinematic in the same step.
    EXPECT_EQ(nullptr, nisCurrentPlaying);
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(0u, callLogCountOf("deathDamage"));
    EXPECT_EQ(0u, callLogCountOf("speechEvent"));
    // One call comes from the normal play at 1 s and one from the skipped event at 5 s. The
    // one-shot events at 5 s stay at zero.
    EXPECT_EQ(2u, callLogCountOf("fadeTo")) << "the fade in the skipped span is applied";
}

TEST_F(NisLoop, KeptObjectsStayWithFullHealth)
{
    for (const bool keepMoving : {false, true}) {
        NisHeader* h = load(-1, std::string("with LightInterceptor\nat 1\nremainAtEnd\n") +
                                    (keepMoving ? "keepMovingAtEnd\n" : ""));
        nisStartCurrent(h, &origin, &identity, onEnd);
        run(9.0f);
        // The pointer is taken a second before the end, because nisCurrentPlaying is null
        // afterwards. Reading the ship later is valid because remainAtEnd leaves it in the
        // universe.
        Ship* ship = static_cast<Ship*>(nisCurrentPlaying->objects[0].object);
        run(1.0f);
        ASSERT_EQ(nullptr, nisCurrentPlaying);
        EXPECT_FLOAT_EQ(ship->statics->maxhealth, ship->health);
        EXPECT_EQ(0u, ship->flags & 0x80);
        if (keepMoving) {
            EXPECT_GT(ship->velocity.y, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(0.0f, ship->velocity.y);
        }
        // The finished cinematic no longer looks after the ship, so it is removed here before the
        // second pass makes another one.
        univDestroyShipNow(ship);
    }
}

// A prop ("Misc") and a missile (a ship record named "Missile" under R2)
// beside an interceptor.
class NisProps : public NisLoop {
protected:
    void TearDown() override
    {
        nisCurrentStop();
        // Queueing leaves the node in its list, so node->next can still be read. The missiles are
        // taken out by the pass after the loop.
        for (ListNode* node = universe.missiles.head; node != nullptr; node = node->next) {
            univQueueMissileDeath(static_cast<Missile*>(node->object), -1);
        }
        univDyingMissilesPass();
        // The statics go after the missiles, which point at them. Clearing the flag matters to the
        // test that expects R2 to have no missile statics, as the table is shared by all tests.
        if ((missileStatics[R2].loadFlags & STATICS_LOADED) != 0) {
            univMissileStaticsFree(&missileStatics[R2]);
            missileStatics[R2].loadFlags &= ~STATICS_LOADED;
        }
        NisLoop::TearDown();
    }
    NisHeader* scene(const std::string& script)
    {
        niswrite::Scene s;
        s.length = 10;
        s.loopTime = -1;
        s.objects.push_back(nisObject(0, "LightInterceptor", {nisKey(0), nisKey(10, 1000)}));
        s.objects.push_back(nisObject(12, "Beacon", {nisKey(0, 100), nisKey(10, 100, 500)}));
        s.objects.push_back(nisObject(1, "Missile", {nisKey(0, 0, 0, 300), nisKey(10, 2000, 0, 300)}));
        s.cameras.push_back({nisKey(0), nisKey(10, 50, 30, 100)});
        folder = std::make_unique<TempFolderScene>(niswrite::write(s));
        // The prop's description has to be in place before nisLoad, since the folder is gone by
        // the time the cinematic starts.
        folder->write("Misc/Beacon.shp",
                      "mass 500\nmomentOfInertiaX 10\nmomentOfInertiaY 10\nmomentOfInertiaZ 10\nmaxhealth 700\n");
        folder->write("nis/test.script", script);
        NisHeader* h = nisLoad(folder->name(), "nis\\test.script");
        folder.reset();
        return h;
    }
};

TEST_F(NisProps, PropsAndMissilesAreMadeAndOnlyMissilesOutliveTheScene)
{
    // The test loads the statics and sets the flag itself; without them the missile record makes
    // no object, as the next test shows.
    ASSERT_TRUE(univMissileStaticsLoad(&missileStatics[R2], R2));
    missileStatics[R2].loadFlags |= STATICS_LOADED;
    for (const bool remain : {false, true}) {
        NisHeader* h = scene(remain ? "with Misc\\Beacon\nremainAtEnd\n}\nwith R2\\Missile\nremainAtEnd\n" : "");
        const uint32_t derelictsBefore = universe.derelicts.count;
        nisStartCurrent(h, &origin, &identity, onEnd);
        run(1.0f);
        ASSERT_EQ(1, h->miscTypeCount);
        // The object states follow the order of the records: 0 is the interceptor, 1 the prop and
        // 2 the missile. None has a parent, so the written order is kept.
        auto* prop = static_cast<Derelict*>(nisCurrentPlaying->objects[1].object);
        ASSERT_NE(nullptr, prop);
        EXPECT_EQ(uint32_t(OBJ_DerelictType), prop->objtype);
        EXPECT_EQ(55, prop->derelictType);
        // The prop uses statics that hang on the header, so it cannot outlive the scene even when
        // the script asks for remainAtEnd. The missile's statics are in a global table, and it can
        // stay.
        EXPECT_EQ(static_cast<ObjStatics*>(h->miscTypes[0]->statics), prop->statics) << "the prop type's statics";
        EXPECT_FLOAT_EQ(1.0e21f, prop->health);
        EXPECT_NE(0u, prop->flags & 0x80);
        EXPECT_EQ(derelictsBefore + 1, universe.derelicts.count);
        // The axis checked is one the record does not move along: file x stays at 100, so world y
        // is -400 at any time. The missile is checked in the same way on world x and z.
        EXPECT_NEAR(world(100, 0, 0).y, prop->position.y, 1e-2) << "the prop on its curve";

        auto* missile = static_cast<Missile*>(nisCurrentPlaying->objects[2].object);
        ASSERT_NE(nullptr, missile);
        EXPECT_EQ(uint32_t(OBJ_MissileType), missile->objtype);
        EXPECT_EQ(R2, missile->race) << "the ship record's category";
        EXPECT_EQ(static_cast<ObjStatics*>(&missileStatics[R2]), missile->statics);
        EXPECT_FLOAT_EQ(10.0f, missile->timeToLive) << "the scene's length";
        EXPECT_NE(0u, missile->flags & 0x80);
        EXPECT_EQ(&universe.missiles, missile->missileNode.list);
        EXPECT_NEAR(world(0, 0, 300).x, missile->position.x, 1e-2) << "the missile on its curve";
        EXPECT_NEAR(world(0, 0, 300).z, missile->position.z, 1e-2);

        // Together with the first second this reaches the length of 10. The header h is no longer
        // used from here on, as it goes with the cinematic.
        run(9.0f);
        ASSERT_EQ(nullptr, nisCurrentPlaying);
        EXPECT_EQ(derelictsBefore, universe.derelicts.count) << "a prop goes with the statics it uses";
        EXPECT_EQ(&universe.missiles, missile->missileNode.list) << "the missile flies on";
    }
}

TEST_F(NisProps, AMissileOfARaceWithoutMissileStaticsMakesNoObject)
{
    ASSERT_EQ(0u, missileStatics[R2].loadFlags & STATICS_LOADED) << "the test universe loads no missile statics";
    nisStartCurrent(scene(""), &origin, &identity, onEnd);
    run(1.0f);
    // A record may end up without an object, and the scene must still play through to its end with
    // that empty entry.
    EXPECT_EQ(nullptr, nisCurrentPlaying->objects[2].object);
    EXPECT_EQ(nullptr, universe.missiles.head);
    run(9.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying);
}

TEST_F(NisLoop, AnObjectTheUniverseTakesIsForgotten)
{
    NisHeader* h = load(-1, "");
    nisStartCurrent(h, &origin, &identity, onEnd);
    run(1.0f);
    // The ship is destroyed in the middle of the scene. If its entry kept the pointer, the
    // following steps would move a freed ship.
    univDestroyShipNow(static_cast<Ship*>(nisCurrentPlaying->objects[0].object));
    EXPECT_EQ(nullptr, nisCurrentPlaying->objects[0].object);
    EXPECT_NE(0u, nisCurrentPlaying->objects[0].flags & NIS_STOPPED);
    // The scene has 9 s left, so the last 16 of these 160 steps run with no cinematic at all.
    run(10.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying);
}

TEST_F(NisLoop, NewNisChainsToTheNextCinematic)
{
    niswrite::Scene first;
    first.length = 10;
    first.objects.push_back(nisObject(0, "LightInterceptor", {nisKey(0), nisKey(10, 1000)}));
    first.cameras.push_back({nisKey(0), nisKey(10)});
    niswrite::Scene second = first;
    second.length = 2;
    second.objects[0].name = "StandardFrigate";
    // The folder stays for the whole test, since the first script names further files in it. They
    // are given without a path there and are found under nis.
    TempFolderScene scenes(niswrite::write(first));
    const std::vector<uint8_t> bytes = niswrite::write(second);
    scenes.write("nis/second.nis", std::string(bytes.begin(), bytes.end()));
    scenes.write("nis/first.script", "at 0\nfadeSet 0.5\nat 1\nnewNIS second.nis second.script\n");
    scenes.write("nis/second.script", "at 1\nfadeTo 1, 0\n");
    NisHeader* h = nisLoad(scenes.name(), "nis\\first.script");
    // The count is taken after loading and before the start, so one more ship later means that the
    // second scene's ship alone was added.
    const size_t shipsBefore = universe.ships.count;
    nisStartCurrent(h, &origin, &identity, onEnd);
    ASSERT_EQ(LightInterceptor, static_cast<Ship*>(nisCurrentPlaying->objects[0].object)->shipType);
    run(1.0f);
    ASSERT_NE(nullptr, nisCurrentPlaying);
    EXPECT_NE(h, nisCurrentHeader) << "the second cinematic plays";
    EXPECT_FLOAT_EQ(2.0f, nisCurrentHeader->length);
    // The heap may give the second one's ship the first one's freed block, so
    // the ships are told apart by their type and the universe's count.
    ASSERT_NE(nullptr, nisCurrentPlaying->objects[0].object);
    EXPECT_EQ(StandardFrigate, static_cast<Ship*>(nisCurrentPlaying->objects[0].object)->shipType);
    EXPECT_EQ(shipsBefore + 1, universe.ships.count) << "the first one's objects went";
    EXPECT_FLOAT_EQ(0.5f, nisFadeLevel) << "settings carry over";
    EXPECT_EQ(0, endCalls);
    // The second cinematic starts its own clock at 0 and needs its full 2 s. The callback was
    // given for the first one and is still called just once, at the end of the chain.
    run(2.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying);
    EXPECT_EQ(1, endCalls) << "the end callback is the second one's";
    EXPECT_EQ(1u, callLogCountOf("fadeTo"));
}

TEST_F(NisLoop, FocusHandsTheCameraBackWhileTheSceneGoesOn)
{
    NisHeader* h = load(-1, "at 0\n"
                            "with LightInterceptor\n"
                            "focusAtEnd\n"
                            "}\n"
                            "blendCameraToFocus\n"
                            "at 2\n"
                            "focus\n");
    // The camera's last pose looks through the focus objects' centre.
    nisStartCurrent(h, &origin, &identity, onEnd);
    // The record is read after the start, so its last key already holds the pose that
    // blendCameraToFocus set.
    const NisCameraRecord& camera = h->cameras[0];
    const int32_t last = camera.keyCount - 1;
    const Vector3 eye = world(camera.x[last], camera.y[last], camera.z[last]);
    Matrix3 m;
    nisEulerToMatrix(&m, camera.rx[last], camera.ry[last], camera.rz[last]);
    const Vector3 view = {m.m12, m.m22, m.m32};
    const Vector3 centre = nisCurrentPlaying->objects[0].object->position;
    const Vector3 toCentre = vecSub(centre, eye);
    Vector3 across;
    // The cross product of two parallel vectors is zero, so its length tells how far the view line
    // passes from the centre. The view direction is the second column of the matrix.
    vecCross(&across, &toCentre, &view);
    EXPECT_NEAR(0.0f, vecLength(&across), 0.5f) << "the view line passes through the centre";

    run(2.0625f);
    EXPECT_EQ(0, nisCameraActive);
    EXPECT_EQ(nullptr, nisCamera);
    EXPECT_EQ(1, nisIsPlaying) << "the scene plays on under the player's camera";
    // The log position is kept so that the search below covers just the calls made after the
    // camera was handed back.
    const size_t stops = callLogCount();
    run(8.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying);
    EXPECT_EQ(1, endCalls);
    EXPECT_EQ(callLogCount(), callLogFind("focus", stops)) << "no second hand-back";
}

TEST_F(NisPlay, AnEffectRecordStartsAndStopsItsEffect)
{
    niswrite::Scene s;
    s.length = 4;
    s.objects.push_back(nisObject(11, "cloakon", {nisKey(0, 10, 20, 30)}));
    s.cameras.push_back({nisKey(0), nisKey(4)});
    TempFolderScene scene(niswrite::write(s));
    // The with block stays in force across the second at line, so the hide at 2 s acts on the same
    // effect record.
    scene.write("nis/test.script", "at 1\nwith ETG\\cloakon\nshow\nat 2\nhide\n");
    NisHeader* h = nisLoad(scene.name(), "nis\\test.script");
    ASSERT_GE(h->objects[0].type, 0) << "the effect is in the registry";
    EXPECT_EQ(2, h->eventCount);
    nisStartCurrent(h, &origin, &identity, onEnd);
    // The reference points into the running cinematic, so it is last read before the final run,
    // which ends the scene.
    const NisObjectState& holder = nisCurrentPlaying->objects[0];
    ASSERT_NE(nullptr, holder.object);
    expectAt(world(10, 20, 30), holder.object->position, "the placeholder at its pose");
    run(1.0625f);
    EXPECT_NE(nullptr, holder.effect);
    run(1.0f);
    EXPECT_EQ(nullptr, holder.effect);
    run(2.0f);
    EXPECT_EQ(nullptr, nisCurrentPlaying);
}

TEST_F(NisPlay, AnEnvironmentChangesBackgroundAndLightingUntilTheEnd)
{
    niswrite::Scene s;
    s.length = 3;
    s.cameras.push_back({nisKey(0), nisKey(3)});
    TempFolderScene scene(niswrite::write(s));
    scene.write("nis/test.script", "at 1\nenvironment deepspace 30 -10\nat 2\nenvironment nebula 0 0\n");
    // These names stand for the level's own settings, which must be in force before the start to
    // be there for restoring. The checks compare file names, not loaded contents.
    lightJsfLoad("JSF\\level.jsf");
    btgLoad("BTG\\level.btg");
    NisHeader* h = nisLoad(scene.name(), "nis\\test.script");
    ASSERT_EQ(2, h->eventCount);
    nisStartCurrent(h, &origin, &identity, onEnd);
    run(1.0625f);
    EXPECT_STREQ("BTG\\deepspace.btg", btgFileName());
    EXPECT_STREQ("jsf\\deepspace.jsf", lightRequestedName);
    run(1.0f);
    EXPECT_STREQ("jsf\\nebula.jsf", lightRequestedName);
    run(1.0f);
    ASSERT_EQ(nullptr, nisCurrentPlaying);
    EXPECT_STREQ("BTG\\level.btg", btgFileName()) << "the level's background and lighting come back";
    EXPECT_STREQ("JSF\\level.jsf", lightRequestedName);
    // Lighting is global, so the test's level name would otherwise stay behind for the tests after
    // it.
    lightDefaultSet();
}

TEST_F(NisLoop, TheCameraBlendsInFromTheGameCamera)
{
    NisHeader* h = load(-1, "cameraBlendIn 2\n");
    Camera game{};
    camSetup(&game, 5000.0f);
    game.eyeposition = {-9000, 0, 0};
    game.lookatpoint = {0, 0, 0};
    Camera* kept = camCurrent;
    // The current camera must be set before the start, as the blend begins from its view. It
    // points at a local variable and has to be put back before the function returns.
    camCurrent = &game;
    nisStartCurrent(h, &origin, &identity, onEnd);
    EXPECT_NEAR(-9000.0f, nisCamera->eyeposition.x, 1.0f) << "the view starts at the game camera";
    run(1.0f);
    const float halfway = nisCamera->eyeposition.x;
    EXPECT_GT(halfway, -9000.0f);
    EXPECT_LT(halfway, origin.x - 1.0f);
    run(1.0625f);
    // At 2.0625 s the two-second blend is over, and the eye should follow the camera's own curve:
    // world x is the origin's 1000 minus the file z at that time.
    EXPECT_FLOAT_EQ(0.0f, nisState.blendTime) << "the blend has ended";
    const NisCameraRecord& camera = nisCurrentPlaying->header->cameras[0];
    EXPECT_NEAR(origin.x - channelAt(camera.z, camera, nisCurrentPlaying->time), nisCamera->eyeposition.x, 0.01f)
        << "camera 0 drives the view";
    nisStop(nisCurrentPlaying);
    nisDelete(nisCurrentHeader);
    nisCurrentHeader = nullptr;
    camCurrent = kept;
}

} // namespace

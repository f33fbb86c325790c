// Bullets in the scene's object pass on the recording renderer: a defence
// fighter's beam drawn from the fighter's muzzle to where its target is at
// drawing time, its effect following that aim, and the beam's aim in the
// simulation left as it was; young beams and their effects hidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/main.h"
#include "effects/etgrun.h"
#include "render/camera.h"
#include "render/rndscene.h"
#include "shiptypes/defensefighter.h"
#include "tests/support/defense_beam.h"
#include "tests/support/etg_assembler.h"
#include "tests/support/fake_gl.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

const Vector3 SPOT = {0.0f, 14000.0f, 0.0f};

bool near(const Vector3& a, const Vector3& b)
{
    return vecDistanceSquared(a, b) < 0.01f;
}

class SceneBullets : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        camSetup(&camera, 1500.0f);
        camera.lookatpoint = SPOT;
        camEyeUpdate(&camera);
        camCurrent = &camera;
        made = defenseBeamFire(SPOT, contents.ships[TEST_SHIPS_PER_PLAYER + 3], {300.0f, 40.0f, 0.0f});
        ASSERT_NE(nullptr, made.beam);
    }
    void TearDown() override
    {
        camCurrent = nullptr;
        TestUniverseFixture::TearDown();
    }
    // Draws the scene with the effect (when given) in the draw list.
    void draw(Effect* effect)
    {
        univDrawListRebuild();
        if (effect != nullptr) {
            listAppend(&universe.drawList, &effect->drawNode, effect);
        }
        gl.clear();
        rndSceneRender(&camera);
        if (effect != nullptr) {
            univDrawListUnlink(effect);
        }
    }
    // Whether a line from a to b was drawn: two vertices in a row.
    bool lineDrawn(const Vector3& a, const Vector3& b) const
    {
        std::vector<Vector3> vertices;
        for (const std::string& call : gl.only({"glVertex3f"})) {
            Vector3 v;
            if (std::sscanf(call.c_str(), "glVertex3f(%f, %f, %f)", &v.x, &v.y, &v.z) == 3) {
                vertices.push_back(v);
            }
        }
        for (size_t i = 0; i + 1 < vertices.size(); ++i) {
            if (near(vertices[i], a) && near(vertices[i + 1], b)) {
                return true;
            }
        }
        return false;
    }
    // An effect that follows the bullet's place.
    struct FollowingEffect {
        explicit FollowingEffect(Bullet* bullet) : test(definition())
        {
            test.effect.statics = reinterpret_cast<ObjStatics*>(definition());
            test.effect.owner = bullet;
            test.effect.flags = EFFECT_FollowPosition;
            test.effect.elapsedTime = 1.0f;
        }
        EtgEffectDef* definition()
        {
            if (built == nullptr) {
                built = as.build();
            }
            return built;
        }
        EtgAssembler as;
        EtgEffectDef* built = nullptr;
        EtgTestEffect test;
        bool drawn() const { return (test.effect.state & 0x10) != 0; }
    };
    FakeGL gl;
    Camera camera{};
    DefenseBeam made;
};

// The fighter and its target moved since the last tick: the line starts at
// the muzzle's new place and ends at the target's, and the beam keeps the
// aim the tick gave it.
TEST_F(SceneBullets, ABeamIsDrawnAtItsTargetsPlaceAndTheSimulationsAimIsKept)
{
    Bullet* beam = made.beam;
    const Vector3 start = beam->position;
    const Vector3 lengthVec = beam->lengthVec;
    const Vector3 direction = beam->direction;
    const float length = beam->length;
    ASSERT_TRUE(near(vecAdd(start, lengthVec), made.target->position)) << "aimed when fired";
    const Vector3 moved = {0.0f, 0.0f, 60.0f};
    made.fighter->position = vecAdd(made.fighter->position, moved);
    made.target->position = vecAdd(SPOT, {320.0f, 150.0f, 10.0f});

    FollowingEffect effect(beam);
    draw(&effect.test.effect);
    EXPECT_TRUE(lineDrawn(vecAdd(start, moved), made.target->position)) << "re-aimed for drawing";
    EXPECT_FALSE(lineDrawn(start, vecAdd(start, lengthVec))) << "the tick's aim is not drawn";
    EXPECT_TRUE(near(vecAdd(start, moved), effect.test.effect.position)) << "the effect follows the drawn aim";
    EXPECT_TRUE(effect.drawn());

    EXPECT_TRUE(near(start, beam->position));
    EXPECT_TRUE(near(lengthVec, beam->lengthVec));
    EXPECT_TRUE(near(direction, beam->direction));
    EXPECT_EQ(length, beam->length);
    EXPECT_EQ(length, beam->beamLength);
}

// A beam whose record has ended is drawn where the tick left it.
TEST_F(SceneBullets, AnEndedBeamIsDrawnAsItStands)
{
    Bullet* beam = made.beam;
    const Vector3 start = beam->position;
    const Vector3 end = vecAdd(start, beam->lengthVec);
    auto* record = static_cast<DefenseTarget*>(defenseFighterData(made.fighter)->targets.head->object);
    record->beamEnded = 1;
    made.target->position = vecAdd(SPOT, {320.0f, 150.0f, 10.0f});
    draw(nullptr);
    EXPECT_TRUE(lineDrawn(start, end));
    record->beamEnded = 0;
}

// A beam (of the guns' kind) lived a sixteenth of a second or less is drawn
// neither as a line nor through its effect; other bullets of any age are.
TEST_F(SceneBullets, YoungBeamsAndTheirEffectsAreHidden)
{
    Bullet* bullet = made.target;
    bullet->lengthVec = {0.0f, 0.0f, 30.0f};
    struct Case {
        int32_t type;
        float age;
        bool drawn;
    };
    for (const Case& c : {Case{BULLET_Beam, 0.0625f, false}, Case{BULLET_Beam, 0.0f, false},
                          Case{BULLET_Beam, 0.07f, true}, Case{BULLET_Projectile, 0.01f, true},
                          Case{BULLET_PlasmaBomb, 0.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.age));
        bullet->bulletType = c.type;
        bullet->age = c.age;
        FollowingEffect effect(bullet);
        draw(&effect.test.effect);
        EXPECT_EQ(c.drawn, lineDrawn(bullet->position, vecAdd(bullet->position, bullet->lengthVec)));
        EXPECT_EQ(c.drawn, effect.drawn());
    }
    bullet->bulletType = BULLET_Projectile;
}

} // namespace

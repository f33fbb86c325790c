// Render state never feeds the simulation: the move, battle and nebula scenarios
// give the same digest after every tick whether the scene is drawn every
// frame (on the recording renderer) or not at all, and whatever the
// level-of-detail scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/main.h"
#include "render/camera.h"
#include "render/lod.h"
#include "render/rndscene.h"
#include "tests/support/digest_scenarios.h"
#include "tests/support/fake_gl.h"
#include "tests/support/universe_digest.h"
#include "universe/univ.h"

namespace {

// The digests of a scenario, the scene drawn after every tick when asked.
std::vector<uint64_t> digests(const char* name, bool drawn, float scale)
{
    const DigestScenario* scenario = digestScenarioFind(name);
    EXPECT_NE(nullptr, scenario) << name;
    if (scenario == nullptr) {
        return {};
    }
    FakeGL gl;
    Camera camera{};
    camSetup(&camera, 3000.0f);
    camCurrent = &camera;
    const float savedScale = lodScale;
    lodScale = scale;
    std::vector<uint64_t> hashes;
    digestScenarioRun(*scenario, {}, [&](int) {
        hashes.push_back(universeDigestHash());
        if (drawn) {
            if (universe.ships.head != nullptr) {
                camera.lookatpoint = static_cast<const UnivObject*>(universe.ships.head->object)->position;
                camEyeUpdate(&camera);
            }
            rndSceneRender(&camera);
            gl.clear();
        }
        return true;
    });
    lodScale = savedScale;
    camCurrent = nullptr;
    return hashes;
}

TEST(SceneDeterminism, DrawingTheSceneChangesNoDigest)
{
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    for (const char* name : {"move-group", "battle", "nebula"}) {
        const std::vector<uint64_t> plain = digests(name, false, 1.0f);
        ASSERT_FALSE(plain.empty()) << name;
        EXPECT_EQ(plain, digests(name, true, 1.0f)) << name << ": drawn every frame";
        EXPECT_EQ(plain, digests(name, true, 0.3f)) << name << ": drawn at level-of-detail scale 0.3";
    }
}

} // namespace

// The ping list: periodic evaluation through each ping's callback, and the
// departure of an object that pings follow or name.
#include <gtest/gtest.h>

#include <vector>

#include "ingame/ping.h"
#include "universe/univ.h"

namespace {

// The dying object is noted at the moment of the call, because pingDyingObject is null again once
// the departure has been handled.
struct Evaluation {
    Ping* ping;
    void* other;
    int32_t event;
    UnivObject* dying;
};
std::vector<Evaluation> evaluations;
// What the callback returns: 0 keeps the ping, 1 ends it. SetUp puts it back to 0.
int32_t evaluationResult = 0;

// Stands in for a ping's evaluation. It records its arguments and leaves the decision to the
// running test.
int32_t recordEvaluation(Ping* ping, void* other, void*, int32_t event)
{
    evaluations.push_back({ping, other, event, pingDyingObject});
    return evaluationResult;
}

class Pings : public ::testing::Test {
protected:
    void SetUp() override
    {
        evaluations.clear();
        evaluationResult = 0;
        universe.time = 50.0f;
    }
    void TearDown() override { pingAllRemove(); }
};

TEST_F(Pings, APingIsEvaluatedOncePerPeriodUntilItsCallbackEndsIt)
{
    const Vector3 point = {1.0f, 2.0f, 3.0f};
    Ping* ping = pingNew(&point, nullptr, recordEvaluation, nullptr, 0, nullptr);
    EXPECT_EQ(3.0f, ping->position.z);
    EXPECT_EQ(0.5f, ping->evaluatePeriod);
    universe.time += 0.25f;
    pingsEvaluate();
    EXPECT_TRUE(evaluations.empty());
    universe.time += 0.25f;
    // Two quarters reach the period of 0.5, so the ping is due. The second call comes at the same
    // time and must not evaluate it again, hence one record.
    pingsEvaluate();
    pingsEvaluate();
    ASSERT_EQ(1u, evaluations.size());
    EXPECT_EQ(0, evaluations[0].event);
    EXPECT_EQ(ping, pingFirst());
    evaluationResult = 1;
    universe.time += 0.5f;
    pingsEvaluate();
    EXPECT_EQ(nullptr, pingFirst());
}

TEST_F(Pings, AnObjectLeavingDetachesItsPingsAndAsksThoseThatNameSomething)
{
    UnivObject leaving{};
    leaving.position = {10.0f, 20.0f, 30.0f};
    UnivObject staying{};
    void* userData = nullptr;
    // The three pings differ in what makes them worth asking: this one names an other object, the
    // next has user data and the third has neither.
    Ping* followed = pingNew(nullptr, &leaving, recordEvaluation, nullptr, 0, &leaving);
    Ping* withData = pingNew(nullptr, &staying, recordEvaluation, &userData, 8, nullptr);
    Ping* plain = pingNew(nullptr, &staying, recordEvaluation, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, userData);
    // Reads the whole 8-byte block as one number, so a zero proves that the user data starts
    // cleared.
    EXPECT_EQ(0, *static_cast<int64_t*>(userData));
    leaving.position = {11.0f, 21.0f, 31.0f};

    pingOwnerDied(&leaving);
    EXPECT_EQ(nullptr, followed->owner);
    EXPECT_EQ(31.0f, followed->position.z) << "a detached ping stays at the object's last position";
    EXPECT_EQ(&staying, plain->owner);
    ASSERT_EQ(2u, evaluations.size()) << "only pings with an other value or user data are asked";
    EXPECT_EQ(followed, evaluations[0].ping);
    EXPECT_EQ(withData, evaluations[1].ping);
    for (const Evaluation& e : evaluations) {
        EXPECT_EQ(1, e.event);
        EXPECT_EQ(&leaving, e.dying);
    }
    EXPECT_EQ(nullptr, pingDyingObject);

    evaluationResult = 1;
    // Both asked pings end now, even the one that no longer has an owner, because the callback
    // returns 1 for each.
    pingOwnerDied(&staying);
    ASSERT_NE(nullptr, pingFirst());
    EXPECT_EQ(plain, pingFirst()) << "the asked pings ended; the plain one stays";
    EXPECT_EQ(nullptr, pingNext(plain));
}

} // namespace

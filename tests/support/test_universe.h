// A small universe on the sample statics for tests: two players (R1 and R2),
// each with a mothership, two resource collectors, five light interceptors
// and a standard frigate; three asteroids, two small asteroids, a dust cloud
// and a shipwreck.  Objects are created in that order, player 0 first.  The
// statics of both races' minelayer, light, heavy and multi-gun corvettes,
// heavy interceptors, attack bombers, cloaked fighters, light defenders,
// probes, salvage corvettes, support frigates, research ships and missile
// destroyers are loaded as well, for tests that make such ships of their own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct Ship;
struct ResourceObject;
struct Derelict;
struct ResearchLink;
struct ListNode;

// Derelict type of the sample shipwreck.
constexpr int32_t TEST_SHIPWRECK = 20;
// Ships per player in the test universe.
constexpr int TEST_SHIPS_PER_PLAYER = 9;

struct TestUniverse {
    std::vector<Ship*> ships; // in creation order
    Ship* motherships[2] = {nullptr, nullptr};
    std::vector<ResourceObject*> asteroids;      // Asteroid2
    std::vector<ResourceObject*> minorAsteroids; // Asteroid0
    ResourceObject* dustCloud = nullptr;
    Derelict* shipwreck = nullptr;
};

// Starts the universe module on the sample data folder and its archive and loads the
// statics the test universe uses (nothing is created yet).
void testUniverseStart();
// Creates the objects of the test universe.
void testUniverseBuild(TestUniverse* contents);
// Sets the collision-blob settings of the sample "Tweak.script" (the test
// universe reads no scripts, and without them no blobs form).
void testUniverseSampleBlobsSet();
// Ends the game, closes the universe and releases the statics; the blob
// settings are again those before testUniverseStart.
void testUniverseStop();

// Links two ships as a research station through the caller's records: the
// master link lists the slave through slaveNode, both links name the master,
// both ships point at their link and are grouped.  The other fields of the
// links (a slave's relative pose) are left as they are.
void testResearchGroupLink(Ship* master, ResearchLink* masterLink, Ship* slave, ResearchLink* slaveLink,
                           ListNode* slaveNode);

// A fixture holding a built test universe.
class TestUniverseFixture : public ::testing::Test {
protected:
    TestUniverse contents;
    void SetUp() override
    {
        testUniverseStart();
        testUniverseBuild(&contents);
    }
    void TearDown() override { testUniverseStop(); }
};

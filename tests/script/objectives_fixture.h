// A game view and front end with the sample fonts, an empty variable store
// and the objectives of a level: what the objectives window and the
// mission library's presentation need.
#pragma once
#include <gtest/gtest.h>

#include "../support/sample_fonts.h"
#include "ai/aivar.h"
#include "ingame/mr.h"
#include "script/po.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "universe/univtick.h"

class ObjectivesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, feInit());
        regionInit();
        mrInit();
        aivarInitAll();
        poLevelInit();
    }
    void TearDown() override
    {
        if (univPausedByScript != 0) {
            PO_CloseObjectiveWindow("", nullptr);
        }
        poLevelEnd();
        aivarFreeAll();
        mrExit();
        regionExit();
        feExit();
    }

private:
    SampleFonts fonts;
};

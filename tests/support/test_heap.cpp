// A global test environment that gives every test program a game heap.
#include "test_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/mem.h"
#include "render/fontreg.h"
#include "render/glfont.h"

static void* testHeapBlock;

void* testHeapGrow(size_t bytes)
{
    return std::aligned_alloc(32, (bytes + 31) & ~size_t(31));
}

void testHeapRelease(void* block)
{
    std::free(block);
}

void testHeapInstall()
{
    memHeapClose(testHeapRelease);
    memHeapInit(testHeapBlock, TEST_HEAP_SIZE, testHeapGrow);
    // The fonts earlier tests registered lived on the heap just formatted:
    // the registry forgets them (and the selection), so that a later look-up
    // by name loads the font again instead of handing out freed blocks.
    fontRegClear();
    glfontSelect(0);
}

namespace {

class TestHeapEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        testHeapBlock = std::malloc(TEST_HEAP_SIZE);
        memHeapInit(testHeapBlock, TEST_HEAP_SIZE, testHeapGrow);
    }
    void TearDown() override
    {
        memHeapClose(testHeapRelease);
        std::free(testHeapBlock);
        testHeapBlock = nullptr;
    }
};

} // namespace

[[maybe_unused]] static ::testing::Environment* const testHeapEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestHeapEnvironment);

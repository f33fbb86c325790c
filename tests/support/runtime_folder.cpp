/*
 * Registers a global test environment that points XDG_RUNTIME_DIR at a fresh temporary folder
 * before the tests run and undoes both afterwards.
 */
#include "runtime_folder.h"

#include <gtest/gtest.h>

#include <memory>

#include "scoped_env.h"
#include "temp_folder.h"

static std::unique_ptr<TempFolder> runtimeFolder;
static std::unique_ptr<ScopedEnv> runtimeEnv;

// Call it only between SetUp and TearDown; outside them there is no folder to refer to.
const std::string& testRuntimeFolder()
{
    return runtimeFolder->path();
}

namespace {

class RuntimeFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        runtimeFolder = std::make_unique<TempFolder>();
        runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", runtimeFolder->path());
    }
    void TearDown() override
    {
        // The variable is put back before the folder it names is removed.
        runtimeEnv.reset();
        runtimeFolder.reset();
    }
};

} // namespace

[[maybe_unused]] static ::testing::Environment* const runtimeFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new RuntimeFolderEnvironment);

// Glide frame-buffer access on a system without the board library.
#include <gtest/gtest.h>

#include "platform/dynlib.h"
#include "render/glide.h"

namespace {

TEST(Glide, WithoutTheLibraryNothingIsFoundOrBound)
{
    // An odd start value shows whether a failed query writes to it.
    int found = 7;
    EXPECT_EQ(0, glideBoardsQuery(&found));
    EXPECT_EQ(7, found) << "no board leaves the out value alone";
    EXPECT_EQ(0, glideBoardsQuery(nullptr));

    glideBind();
    EXPECT_EQ(0, glideIsPresent());
    // A failed lock does write its out value, setting the stride to 0, and accepts null. Swapping
    // and unloading must also do nothing when no library was bound.
    int32_t stride = 99;
    EXPECT_EQ(nullptr, glideLfbLock(&stride));
    EXPECT_EQ(0, stride);
    EXPECT_EQ(nullptr, glideLfbLock(nullptr));
    glideBufferSwap();
    glideUnload();
    EXPECT_EQ(0, glideIsPresent());
    EXPECT_FALSE(platLibraryIsLoaded("glide2x.dll"));
}

} // namespace

/*
 * Opens the maths library by name, calls a function found in it, and expects null from opens and
 * look-ups that fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dynlib.h"

namespace {

TEST(DynLib, LoadsALibraryAndFindsItsSymbols)
{
    PlatLibrary* library = platLibraryOpen("libm.so.6");
    ASSERT_NE(nullptr, library) << platLibraryError();
    auto* cosine = reinterpret_cast<double (*)(double)>(platLibrarySymbol(library, "cos"));
    ASSERT_NE(nullptr, cosine);
    // The cosine of zero is exactly 1, so plain equality needs no tolerance.
    EXPECT_EQ(1.0, cosine(0.0));
    EXPECT_EQ(nullptr, platLibrarySymbol(library, "no_such_symbol_here"));
    platLibraryClose(library);
}

TEST(DynLib, AMissingLibraryIsNullWithAReason)
{
    EXPECT_EQ(nullptr, platLibraryOpen("libno-such-library.so.7"));
    EXPECT_NE(std::string::npos, std::string(platLibraryError()).find("libno-such-library.so.7"));
    // A null handle must be accepted here and by close.
    EXPECT_EQ(nullptr, platLibrarySymbol(nullptr, "cos"));
    platLibraryClose(nullptr);
}

} // namespace

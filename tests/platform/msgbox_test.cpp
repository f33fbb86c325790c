/*
 * Checks a message box's answer and its standard error text, captured before the call and read
 * back after, first with no handler and then with one that picks the button.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/msgbox.h"

namespace {

TEST(MessageBox, WithoutADisplayTheBoxIsStandardErrorAndAnswersOk)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PLAT_BOX_OK, platMessageBox("Ostravine", "Error creating window", PlatBoxButtons::Ok, PlatBoxIcon::None));
    EXPECT_EQ(PLAT_BOX_OK,
              platMessageBox("Non-Fatal Error (cancel to debug)", "text", PlatBoxButtons::OkCancel, PlatBoxIcon::Stop));
    // Both boxes in call order: a blank line, the caption in brackets, then the text.
    EXPECT_EQ("\n[Ostravine]\nError creating window\n\n[Non-Fatal Error (cancel to debug)]\ntext\n",
              ::testing::internal::GetCapturedStderr());
}

int cancelAll(const char*, const char*, PlatBoxButtons buttons)
{
    return buttons == PlatBoxButtons::OkCancel ? PLAT_BOX_CANCEL : PLAT_BOX_OK;
}

TEST(MessageBox, AHandlerAnswersInsteadOfTheScreenAndTheTextStillGoesToStandardError)
{
    platMessageBoxHandlerSet(cancelAll);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PLAT_BOX_CANCEL, platMessageBox("Caption", "asked", PlatBoxButtons::OkCancel, PlatBoxIcon::Stop));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("asked"));
    // The handler is global, so it is removed before other tests run.
    platMessageBoxHandlerSet(nullptr);
}

} // namespace

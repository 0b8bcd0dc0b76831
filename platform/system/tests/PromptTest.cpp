/*
 * Checks prompts with and without a sink installed. With none, ShowMessage writes "Title: text" to
 * stderr and returns a fixed answer for each button set, and ChooseFile fails without touching the
 * path. A ScriptedPromptSink, while it lives, records each message and file dialog and hands out
 * its queued answers and files in order.
 */
#include "platform/Prompt.h"

#include <gtest/gtest.h>

namespace {

TEST(Prompt, WithoutSinkTakesTheDefaultAnswer)
{
    // No earlier test may leave a sink installed, or the default answers below are never reached.
    ASSERT_EQ(platform::CurrentPromptSink(), nullptr);
    // Ok alone gives Ok, YesNo and YesNoCancel give No, and OkCancel and RetryCancel give Cancel.
    struct Case { platform::PromptButtons buttons; platform::PromptAnswer answer; } cases[] = {
        {platform::PromptButtons::Ok, platform::PromptAnswer::Ok},
        {platform::PromptButtons::OkCancel, platform::PromptAnswer::Cancel},
        {platform::PromptButtons::YesNo, platform::PromptAnswer::No},
        {platform::PromptButtons::YesNoCancel, platform::PromptAnswer::No},
        {platform::PromptButtons::RetryCancel, platform::PromptAnswer::Cancel},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ShowMessage("Overwrite?", "Title", c.buttons), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: Overwrite?\n");
    }
    std::string path = "unchanged";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::ChooseFile({}, path));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(path, "unchanged");
}

TEST(Prompt, ScriptedSinkRecordsAndAnswersThenRestores)
{
    {
        platform::ScriptedPromptSink sink;
        sink.answers = {platform::PromptAnswer::Yes};
        sink.chosenFiles = {"/tmp/a.xml", ""};
        EXPECT_EQ(platform::ShowMessage("Q1", "C", platform::PromptButtons::YesNo, platform::PromptIcon::Question),
                  platform::PromptAnswer::Yes);
        // The one queued answer went to Q1, so Q2, with the queue empty, gets No.
        EXPECT_EQ(platform::ShowMessage("Q2", "C", platform::PromptButtons::YesNo), platform::PromptAnswer::No);
        ASSERT_EQ(sink.messages.size(), 2u);
        EXPECT_EQ(sink.messages[0].text, "Q1");
        EXPECT_EQ(sink.messages[0].icon, platform::PromptIcon::Question);
        std::string path;
        EXPECT_TRUE(platform::ChooseFile({true, "Save", "", "", "xml"}, path));
        EXPECT_EQ(path, "/tmp/a.xml");
        // The second queued file is empty, and ChooseFile reports that as false.
        EXPECT_FALSE(platform::ChooseFile({}, path));
        EXPECT_TRUE(sink.fileDialogs[0].save);
    }
    // Leaving the scope destroys the sink, which uninstalls it, so later prompts fall back to
    // stderr.
    EXPECT_EQ(platform::CurrentPromptSink(), nullptr);
}

} // namespace

// The event log's listener: a tool inside the program hears every line, with or without a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tools/EventLog.h"

TEST(EventLogListener, HearsEveryLineWithoutAFileAndIsRemovable) {
    std::vector<std::string> heard;
    platform::EventLog::SetListener(
        [&heard](std::string_view event, const platform::EventLog::Fields& line) {
            heard.push_back(std::string(event) + ":" + line.value("n", std::string()));
        });
    EXPECT_TRUE(platform::EventLog::IsOpen());  // callers fill in their costly fields
    platform::EventLog::Write("coin", {{"n", "1"}});
    platform::EventLog::SetListener(nullptr);
    EXPECT_FALSE(platform::EventLog::IsOpen());
    platform::EventLog::Write("coin", {{"n", "2"}});
    EXPECT_EQ(heard, (std::vector<std::string>{"coin:1"}));
}

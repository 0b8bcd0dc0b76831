// The table of shared values behind loaded libraries and object servers: what a free lets go.
#include "platform/UseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Table = platform::UseTable<std::string, std::string>;

// Adds a value under key and ends the use at once; answers a watch on the value.
std::weak_ptr<std::string> Add(Table& table, const std::string& key)
{
    auto value = std::make_shared<std::string>(key);
    std::weak_ptr<std::string> watch = value;
    table.FindOrAdd(key, std::move(value));
    return watch;
}

TEST(UseTable, AFreeLetsGoOnlyOfIdleEntriesThatAgreeAndThatNobodyBeganToUseSince)
{
    Table table;
    const auto agrees = Add(table, "agrees");
    const auto refuses = Add(table, "refuses");
    const auto inUse = Add(table, "in use");
    const auto usedSince = Add(table, "used since");
    const Table::Use held = table.Find("in use");

    std::string asked;
    table.FreeUnused([&](const std::string& value) {
        asked += value + ";";
        if (value == "used since")
            table.Find(value); // as another thread would, between the question and the answer
        return value != "refuses";
    });

    EXPECT_EQ(asked, "agrees;refuses;used since;") << "in use: not asked";
    EXPECT_TRUE(agrees.expired());
    EXPECT_FALSE(refuses.expired());
    EXPECT_FALSE(inUse.expired());
    EXPECT_FALSE(usedSince.expired());
    EXPECT_FALSE(table.Find("agrees"));
    for (const char* kept : {"refuses", "in use", "used since"})
        EXPECT_TRUE(table.Find(kept)) << kept;
}

// A use that begins after the snapshot (taken apart, as a caller does under a lock of its own)
// keeps its entry and the value in it, even against a second value for the same key.
TEST(UseTable, AUseKeepsItsEntryAndValue)
{
    Table table;
    const auto watch = Add(table, "a");
    Table::Looks looks = table.Snapshot();
    Table::Use use = table.Find("a");
    table.LetGo(std::move(looks), [](const std::string&) { return true; });
    EXPECT_TRUE(table.Find("a"));

    auto second = std::make_shared<std::string>("second");
    const std::weak_ptr<std::string> secondWatch = second;
    EXPECT_EQ(*table.FindOrAdd("a", std::move(second)), "a");
    EXPECT_TRUE(secondWatch.expired());

    use.End();
    table.FreeUnused([](const std::string&) { return true; });
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(table.Find("a"));
}

} // namespace

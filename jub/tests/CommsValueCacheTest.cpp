#include <gtest/gtest.h>

#include <string>

#include "framework/CommsShared.h"
#include "framework/SimulationStore.h"
#include "jub/CommsValueCache.h"

namespace {

using framework::Scope;

class Cache : public ::testing::Test {
protected:
    void SetUp() override
    {
        framework::ResetVariables();
        Define("ARR", 4, 3);
        Set("ARR", "10", 0);
        Set("ARR", "20", 1);
        Set("ARR", "30", 2);
        Define("AB", 4);
        Define("AB[1]", 4); // a name that holds brackets
        Set("AB[1]", "99");
        Define("ARR[]", 9);
        Set("ARR[]", "whole");
        Define("ALT", 7);
        Set("ALT", "3.75");
        framework::DefineVariable(Scope::Local, "LOC", 9);
        framework::SetVariable(Scope::Local, "LOC", "local text");
        framework::RunUpdateCycle();
    }
    void TearDown() override
    {
        cache.ClearCache();
        framework::ResetVariables();
    }

    static void Define(const std::string& name, long type, unsigned n = 1)
    {
        framework::DefineVariable(Scope::Simulation, name, type, n);
    }
    static void Set(const std::string& name, const std::string& v, unsigned e = 0)
    {
        framework::SetVariable(Scope::Simulation, name, v, e);
    }
    std::string Cached(const std::string& name)
    {
        std::string out = "<none>";
        cache.ReadCachedValue(name, out);
        return out;
    }

    CCommsValueCache cache;
};

TEST_F(Cache, WatchedTextsAreSplitIntoNameAndIndex)
{
    struct Case { std::string watched; std::string shown; };
    const Case cases[] = {
        {"ARR[2]", "30"},       // element 2
        {"ARR[0]", "10"},       // index 0: the whole variable, its first element
        {"ARR[x]", "10"},       // no number: the named variable without element access
        {"ARR[-1]", "10"},      // below 1: no element access
        {"ARR[1]junk", "20"},   // text after the bracket is ignored
        {"ARR[1e1]", "20"},     // the leading whole number: an exponent ends it
        {"ARR[7]", ""},         // past the elements: an unset element, the empty text
        {"AB[1]", "99"},        // two letters before '[': looked up whole
        {"ARR[]", "whole"},     // empty brackets: looked up whole
        {"ARR[2", ""},          // no closing bracket: looked up whole, not found, stays unset
        {"LOC", "local text"},  // a local variable when there is no simulation variable
        {"NOWHERE", ""},        // never found: stays unset
    };
    for (const auto& c : cases)
        cache.WatchVariable(c.watched, 's');
    cache.RefreshCache();
    for (const auto& c : cases)
        EXPECT_EQ(Cached(c.watched), c.shown) << c.watched;
}

TEST_F(Cache, TypeLetterChoosesTheCachedType)
{
    struct Case { std::string name; char letter; std::string shown; };
    const Case cases[] = {
        {"ALT", 'd', "3"},  // a double cached through its whole-number conversion
        {"ALT", 'a', "3"},
        {"ALT", 'h', "3"},
        {"ALT", 'f', "3.75"},
        {"ALT", 's', "3.75"},
        {"ALT", '\x04', "3.75"},
        {"ALT", '\0', "3.75"},
    };
    for (const auto& c : cases) {
        CCommsValueCache one;
        one.WatchVariable(c.name, c.letter);
        one.RefreshCache();
        std::string out;
        EXPECT_TRUE(one.ReadCachedValue(c.name, out));
        EXPECT_EQ(out, c.shown) << int(c.letter);
        one.ClearCache();
    }
}

TEST_F(Cache, ASecondRegistrationKeepsTheFirstType)
{
    cache.WatchVariable("ALT", 'd');
    cache.WatchVariable("ALT", 'f');
    cache.RefreshCache();
    EXPECT_EQ(Cached("ALT"), "3");
}

TEST_F(Cache, ReadsOnlyWatchedNamesAndClears)
{
    cache.WatchTypedVariable("ALT", 7); // a write target is not a watched name
    EXPECT_EQ(Cached("ALT"), "<none>");
    cache.WatchVariable("ALT", 'f');
    EXPECT_EQ(Cached("ALT"), ""); // registered, not yet refreshed
    cache.RefreshCache();
    EXPECT_EQ(Cached("ALT"), "3.75");

    Set("ALT", "4.5");
    framework::RunUpdateCycle();
    EXPECT_EQ(Cached("ALT"), "3.75"); // until the next refresh
    cache.RefreshCache();
    EXPECT_EQ(Cached("ALT"), "4.5");

    cache.ClearCache();
    EXPECT_EQ(Cached("ALT"), "<none>");
}

TEST_F(Cache, WritesConvertTheTextToTheTargetType)
{
    struct Case { long type; std::string text; long writtenType; std::string written; };
    const Case cases[] = {
        {4, "12abc", 4, "12"},   {4, "1e2", 4, "1"},    {4, "-3.9", 4, "-3"},
        {6, "2.5x", 6, "2.5"},   {6, "1e2", 6, "100"},  {7, "-0.125", 7, "-0.125"},
        {9, " hello ", 9, " hello "},
        {2, "5", 8, "1"},        {3, "0", 8, "0"},      {5, "7", 8, "1"},
        {8, "x", 8, "0"},        {8, "-3", 8, "1"},     {8, "0.5", 8, "0"},
        {8, "1e-1", 8, "1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string name(1, 'W');
        name += std::to_string(n++);
        Define(name, c.type);
        framework::ClearWriteJournal();
        cache.WriteCommsVariable(name, c.text);
        auto journal = framework::WriteJournal();
        ASSERT_EQ(journal.size(), 1u) << name;
        EXPECT_EQ(journal[0].scope, Scope::Simulation);
        EXPECT_EQ(journal[0].type, c.writtenType) << c.type << " " << c.text;
        EXPECT_EQ(journal[0].value, c.written) << c.type << " " << c.text;
    }
}

TEST_F(Cache, WritesGoToElementZeroAndKeepTheDescriptorOffset)
{
    CCommsShared::FindVariableData("ARR")->ArrayOffset(2);
    framework::ClearWriteJournal();
    cache.WriteCommsVariable("ARR", "5");
    auto journal = framework::WriteJournal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].arrayOffset, 0);
    EXPECT_EQ(CCommsShared::FindVariableData("ARR")->ArrayOffset(), 2);
    framework::RunUpdateCycle();
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "ARR", 0), "5");
}

TEST_F(Cache, WritesFallBackToLocalVariablesAndSkipUnknownNames)
{
    framework::ClearWriteJournal();
    cache.WriteCommsVariable("LOC", "new");
    cache.WriteCommsVariable("NOWHERE", "1");
    cache.WriteCommsVariable("ARR[1]", "1"); // the name is passed whole
    auto journal = framework::WriteJournal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].scope, Scope::Local);
    EXPECT_EQ(journal[0].value, "new");
}

} // namespace

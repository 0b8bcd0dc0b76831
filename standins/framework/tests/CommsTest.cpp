/*
 * Tests the variable store two ways: through the component-side CCommsShared lookups and write
 * interfaces, and through the host-side functions of SimulationStore.h. Each test begins and ends
 * with ResetVariables, so definitions, queued changes and journal entries do not carry over
 * between tests. The tests show four things: lookups are exact and kept per scope; SetVariable and
 * component writes wait until RunUpdateCycle; each write is journalled with the type of the value
 * written; and the value is converted to the variable's own type only when it is applied.
 */
#include <gtest/gtest.h>

#include "framework/CommsShared.h"
#include "framework/SimulationStore.h"

namespace {

using framework::Scope;

class Comms : public ::testing::Test {
protected:
    void SetUp() override { framework::ResetVariables(); }
    void TearDown() override { framework::ResetVariables(); }
};

TEST_F(Comms, FindsOnlyDefinedNamesInTheirScope)
{
    ASSERT_TRUE(framework::DefineVariable(Scope::Simulation, "ALT", 7));
    ASSERT_TRUE(framework::DefineVariable(Scope::Local, "PAGE", 9));
    EXPECT_FALSE(framework::DefineVariable(Scope::Simulation, "ALT", 4));
    EXPECT_FALSE(framework::DefineVariable(Scope::Simulation, "", 4));

    EXPECT_NE(CCommsShared::FindVariant("ALT"), nullptr);
    EXPECT_EQ(CCommsShared::FindVariant("alt"), nullptr);
    EXPECT_EQ(CCommsShared::FindVariant("PAGE"), nullptr);
    // The local lookup takes a second argument, passed here as in the local Write below.
    EXPECT_NE(CCommsShared::FindLocalVariant("PAGE", -1000), nullptr);
    EXPECT_EQ(CCommsShared::FindLocalVariableData("ALT"), nullptr);
    EXPECT_EQ(CCommsShared::FindVariant("ALT")->Type(), 7);
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "NONE"), "");
}

TEST_F(Comms, ChangesTakeEffectAtTheNextCycle)
{
    framework::DefineVariable(Scope::Simulation, "GEAR", 8);
    framework::DefineVariable(Scope::Simulation, "FUEL", 6, 3);
    EXPECT_TRUE(framework::SetVariable(Scope::Simulation, "GEAR", "1"));
    EXPECT_TRUE(framework::SetVariable(Scope::Simulation, "FUEL", "12.5", 2));
    // FUEL was defined with 3 elements, so its valid indices are 0 to 2 and 3 is past the end.
    EXPECT_FALSE(framework::SetVariable(Scope::Simulation, "FUEL", "1", 3));
    EXPECT_FALSE(framework::SetVariable(Scope::Simulation, "NONE", "1"));
    // The set is only queued, so GEAR still holds its starting value 0 until the cycle runs.
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "GEAR"), "0");

    framework::RunUpdateCycle();
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "GEAR"), "1");
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "FUEL", 2), "12.5");
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "FUEL", 1), "0");
}

TEST_F(Comms, WritesAreJournalledAndConvertedToTheVariableType)
{
    framework::DefineVariable(Scope::Simulation, "HDG", 4, 2);
    framework::DefineVariable(Scope::Local, "MODE", 9);

    CVariant value;
    // The value has no type code yet, so the double setter gives it type 7; the journal below
    // records that 7, not HDG's type 4.
    value.Value(271.8, 1);
    CVariableData* hdg = CCommsShared::FindVariableData("HDG");
    // The write goes to the element at the descriptor's offset, which the journal records as 1;
    // the offset is set back afterwards so later writes through this descriptor go to element 0
    // again.
    hdg->ArrayOffset(1);
    EXPECT_TRUE(CCommsShared::m_pCommsSystemInterface->Write(value, hdg));
    hdg->ArrayOffset(0);

    CVariant text;
    text.Value(std::string("NAV"));
    EXPECT_TRUE(CCommsShared::m_pLocalCommsSystemInterface->Write(text, CCommsShared::FindLocalVariableData("MODE"), -1000));
    // A null descriptor is refused and not journalled, which is why the journal holds exactly 2
    // entries.
    EXPECT_FALSE(CCommsShared::m_pCommsSystemInterface->Write(value, nullptr));

    auto journal = framework::WriteJournal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].scope, Scope::Simulation);
    EXPECT_EQ(journal[0].name, "HDG");
    EXPECT_EQ(journal[0].type, 7);
    EXPECT_EQ(journal[0].arrayOffset, 1);
    EXPECT_EQ(journal[0].value, "271.8");
    EXPECT_EQ(journal[1].scope, Scope::Local);
    EXPECT_EQ(journal[1].value, "NAV");

    framework::RunUpdateCycle();
    // The double 271.8 is applied to a type-4 whole-number variable and becomes 271.
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "HDG", 1), "271");
    EXPECT_EQ(framework::ReadVariable(Scope::Simulation, "HDG", 0), "0");
    EXPECT_EQ(framework::ReadVariable(Scope::Local, "MODE"), "NAV");
}

int g_calls = 0;
void CountCall() { ++g_calls; }

TEST_F(Comms, UpdateCallbacksRegisterOnce)
{
    g_calls = 0;
    // The second registration of the same function is ignored, so each cycle counts one call.
    CCommsShared::AddUpdateCallback(CountCall);
    CCommsShared::AddUpdateCallback(CountCall);
    framework::RunUpdateCycle();
    EXPECT_EQ(g_calls, 1);
    framework::RunUpdateCycle();
    EXPECT_EQ(g_calls, 2);
}

} // namespace

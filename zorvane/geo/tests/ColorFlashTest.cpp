/*
 * Drives ColorFlash on a virtual clock and checks the exact timeline of background colours it
 * reports. VirtualTimers is the FlashHost: the flash starts and stops numbered timers through it,
 * and RunUntil fires them in due order back into OnTimer. Each ColorChanged call is logged with
 * the current time and Background(). Fixture builds the host before the flash and only then
 * attaches the flash, so no callback can reach a null pointer.
 */
#include "zorvane/geo/ColorFlash.h"

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

constexpr ColorRef kRed = 0x6464FF;
constexpr ColorRef kGreen = 0x64FF64;

// Window timers on a virtual clock: periodic until stopped, restarted when started again.
class VirtualTimers : public FlashHost {
public:
    void Attach(ColorFlash& flash) { m_flash = &flash; }

    // Assigning by id means that starting a running timer again replaces its due time rather than
    // adding a second timer.
    void StartTimer(int id, int milliseconds) override { m_timers[id] = {m_now + milliseconds, milliseconds}; }
    void StopTimer(int id) override { m_timers.erase(id); }
    void ColorChanged() override { colors.emplace_back(m_now, m_flash->Background()); }

    // Runs the clock forward to `until`, firing due timers in time order.
    void RunUntil(long until)
    {
        for (;;) {
            auto next = m_timers.end();
            // Picks the earliest due time; on a tie the strict < keeps the lower id, because the
            // map iterates in id order.
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (next == m_timers.end() || it->second.due < next->second.due)
                    next = it;
            if (next == m_timers.end() || next->second.due > until)
                break;
            const int id = next->first;
            m_now = next->second.due;
            // The next due time is set before OnTimer runs, because the handler may stop this
            // timer or restart it, and writing to the entry afterwards would undo that.
            next->second.due += next->second.period;
            EXPECT_TRUE(m_flash->OnTimer(id));
        }
        // The clock ends at until even when no timer was due, so a later Flash or SetColor is
        // logged at that time.
        m_now = until;
    }
    bool AnyRunning() const { return !m_timers.empty(); }

    std::vector<std::pair<long, ColorRef>> colors; // (time, background) at each change

private:
    struct Timer { long due; int period; };
    ColorFlash* m_flash = nullptr;
    std::map<int, Timer> m_timers;
    long m_now = 0;
};

struct Fixture {
    explicit Fixture(ColorRef normal = kWhite, ColorFlash::Paint paint = ColorFlash::Paint::AfterFirstColor)
        : flash(timers, normal, paint)
    {
        timers.Attach(flash);
    }
    VirtualTimers timers;
    ColorFlash flash;
};

using Timeline = std::vector<std::pair<long, ColorRef>>;

TEST(ColorFlash, ShowsTheColourThenBlinksThreeTimesAndEndsNormal)
{
    Fixture f;
    f.flash.Flash(kGreen);
    f.timers.RunUntil(10000);
    // 3000 ms of the flash colour, then a change every 300 ms: green returns at 3300, 3900 and
    // 4500, and the sequence ends on white at 4800.
    const Timeline expected = {{0, kGreen},    {3000, kWhite}, {3300, kGreen}, {3600, kWhite},
                               {3900, kGreen}, {4200, kWhite}, {4500, kGreen}, {4800, kWhite}};
    EXPECT_EQ(f.timers.colors, expected);
    EXPECT_FALSE(f.timers.AnyRunning());
    EXPECT_EQ(f.flash.BlinksLeft(), 0);
    EXPECT_EQ(f.flash.FlashColor(), kGreen);
}

TEST(ColorFlash, NewFlashDuringTheHoldRestartsIt)
{
    Fixture f;
    f.flash.Flash(kGreen);
    f.timers.RunUntil(1000);
    f.flash.Flash(kRed);
    f.timers.RunUntil(10000);
    // The hold counts from the second Flash: 1000 + 3000 gives the first white at 4000, and every
    // later step shifts by the same 1000.
    const Timeline expected = {{0, kGreen},  {1000, kRed},   {4000, kWhite}, {4300, kRed},  {4600, kWhite},
                               {4900, kRed}, {5200, kWhite}, {5500, kRed},   {5800, kWhite}};
    EXPECT_EQ(f.timers.colors, expected);
}

TEST(ColorFlash, ColourSetDuringTheBlinksDoesNotStopThem)
{
    Fixture f;
    f.flash.Flash(kGreen);
    f.timers.RunUntil(3400);
    f.flash.SetColor(kRed);
    f.timers.RunUntil(10000);
    // Red shows at 3400, yet the steps at 3600 and 3900 keep the green schedule and colour.
    const Timeline expected = {{0, kGreen},    {3000, kWhite}, {3300, kGreen}, {3400, kRed},
                               {3600, kWhite}, {3900, kGreen}, {4200, kWhite}, {4500, kGreen},
                               {4800, kWhite}};
    EXPECT_EQ(f.timers.colors, expected);
    EXPECT_FALSE(f.timers.AnyRunning());
}

TEST(ColorFlash, FlashDuringTheBlinksRunsBothSequences)
{
    Fixture f;
    f.flash.Flash(kGreen);
    f.timers.RunUntil(3100);
    f.flash.Flash(kRed); // the blinks go on in the new colour; a second sequence follows at 6100
    f.timers.RunUntil(20000);
    // The second hold ends 3000 after the Flash at 3100, hence white at 6100; the 3300 entry logs
    // red again, so a change is reported even when the colour stays the same.
    const Timeline expected = {
        {0, kGreen},    {3000, kWhite}, {3100, kRed},   {3300, kRed},   {3600, kWhite}, {3900, kRed},
        {4200, kWhite}, {4500, kRed},   {4800, kWhite}, {6100, kWhite}, {6400, kRed},   {6700, kWhite},
        {7000, kRed},   {7300, kWhite}, {7600, kRed},   {7900, kWhite}};
    EXPECT_EQ(f.timers.colors, expected);
    EXPECT_FALSE(f.timers.AnyRunning());
}

TEST(ColorFlash, EditAndStaticStartingStates)
{
    Fixture edit;
    EXPECT_FALSE(edit.flash.PaintsBackground());
    EXPECT_EQ(edit.flash.Background(), kWhite);
    EXPECT_EQ(edit.flash.Text(), kBlack);
    edit.flash.SetColor(kRed);
    // A set colour switches on background painting, and ResetColor returns to the normal colour
    // without switching painting off.
    EXPECT_TRUE(edit.flash.PaintsBackground());
    edit.flash.ResetColor();
    EXPECT_EQ(edit.flash.Background(), kWhite);
    EXPECT_TRUE(edit.flash.PaintsBackground());

    const ColorRef buttonFace = 0xF0F0F0;
    Fixture label(buttonFace, ColorFlash::Paint::FromStart);
    EXPECT_TRUE(label.flash.PaintsBackground());
    EXPECT_EQ(label.flash.Background(), buttonFace);
    label.flash.Flash(kGreen);
    label.timers.RunUntil(10000);
    EXPECT_EQ(label.timers.colors.back(), std::make_pair(4800L, buttonFace));
}

TEST(ColorFlash, OtherTimersAreNotItsOwn)
{
    Fixture f;
    EXPECT_FALSE(f.flash.OnTimer(103));
    EXPECT_TRUE(f.timers.colors.empty());
}

} // namespace
} // namespace zorvane

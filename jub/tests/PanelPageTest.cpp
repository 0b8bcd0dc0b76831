#include <gtest/gtest.h>

#include <list>
#include <string>

#include "jub/PanelPage.h"

namespace {

TEST(PanelPage, FormatValueByTypeLetter)
{
    struct Case { std::string type, width, precision, value, shown; };
    const Case cases[] = {
        // 'a': the key's text, right-aligned in Precision columns; no key gives blanks.
        {"a", "0=OFF,1=ON", "4", "1", "  ON"},
        {"a", "0=OFF,1=ON", "4", "2", "    "},
        {"a", "0=OFF,1=ON", "1", "1", "ON"},
        {"a", "0=OFF,1=ON", "0", "2", ""},
        {"a", "0=OFF,1=ON", "-3", "2", ""},
        {"align", "0=OFF,1=ON", "4x", "0", " OFF"},      // only the first letter counts
        {"a", "0=OFF,1=ON", "1000000", "9", std::string(64, ' ')}, // padding is capped
        {"a", "1=25\xC2\xB0", "4", "1", " 25\xC2\xB0"},     // padded by characters, not bytes
        // 'h': the key's text unpadded.
        {"h", "0=OFF,1=ON", "4", "1", "ON"},
        {"h", "0=OFF,1=ON", "4", "7", "    "},
        {"h", "0=OFF,1=ON", "4", " 1", "    "},           // keys match byte for byte
        // The list ,,1=A,1=B,=C,5: (empty), 1=A, 1=B, =C, 5.
        {"h", ",,1=A,1=B,=C,5", "2", "1", "A"},
        {"h", ",,1=A,1=B,=C,5", "2", "5", "5"},
        {"h", ",,1=A,1=B,=C,5", "2", "", ""},
        {"h", ",,1=A,1=B,=C,5", "2", "=C", "  "},
        {"h", ",,1=A,1=B,=C,5", "2", "C", "  "},
        {"h", "A=x=y,,", "0", "A", "x=y"},
        {"h", "", "2", "", "  "},                          // an empty list has no items
        // 'd': the leading number as a 32-bit integer in Width columns.
        {"d", "5", "", "42", "   42"},
        {"d", "05", "", "42", "00042"},
        {"d", "-5", "", "42", "42   "},
        {"d", "", "", "42.9abc", "42"},
        {"d", "", "", "abc", "0"},
        {"d", "", "", "99999999999", "2147483647"},
        {"d", "64", "", "1", std::string(63, ' ') + "1"},
        // An optional sign and digits; a width above 64 is capped at 64.
        {"d", "+5", "", "1", "   +1"},
        {"d", "+05", "", "7", "+0007"},
        {"d", "65", "", "1", std::string(63, ' ') + "1"},
        {"d", "999999999999", "", "1", std::string(63, ' ') + "1"},
        {"d", "-0100", "", "1", "1" + std::string(63, ' ')},
        {"d", "0", "", "1", "1"},
        // Anything else counts as empty.
        {"d", "%n", "", "1", "1"},
        {"d", "5s%s", "", "1", "1"},
        {"d", " 5", "", "1", "1"},
        {"d", "-", "", "1", "1"},
        {"d", "+-5", "", "1", "1"},
        {"d", "5", "", "1e2", "    1"},                     // the leading whole number
        // 'f': Width and Precision.
        {"f", "6", "2", "3.14159", "  3.14"},
        {"f", "", "3", "2", "2.000"},
        {"f", "06", "1", "-2.25", "-002.2"},
        {"f", "", "", "2.5", "2"},                         // "%.f": no decimals
        {"f", "+6", "+2", "3.14159", " +3.14"},
        {"f", "4", "-2", "1.5", "1.500000"},               // a negative precision: the default
        {"f", "4", "%s", "1.5", "   2"},
        {"f", "", "80", "1", "1." + std::string(64, '0')}, // capped at 64
        {"f", "", "1", "1e2", "100.0"},                    // the leading number with its exponent
        // 's', other letters and the empty Type show the value unchanged.
        {"s", "5", "2", " 3.5 ", " 3.5 "},
        {"x", "5", "2", "abc", "abc"},
        {"", "5", "2", "abc", "abc"},
    };
    for (const auto& c : cases) {
        CPanelText text(1, 2, 30, 2, "LABEL", c.type, c.width, c.precision);
        EXPECT_EQ(text.FormatValue(c.value), c.shown)
            << "type " << c.type << " width " << c.width << " precision " << c.precision << " value " << c.value;
    }
}

TEST(PanelPage, TextItemDefaultsAndNumbers)
{
    CPanelText item;
    EXPECT_EQ(item.GetPosition(), (std::pair<int, int>(0, 0)));
    EXPECT_EQ(item.GetValuePosition(), (std::pair<int, int>(1, 1)));
    EXPECT_EQ(item.GetTypeLetter(), '\0');
    EXPECT_FALSE(item.HasComms());
    item.SetCommsName("");
    EXPECT_TRUE(item.HasComms());

    CPanelText numbers(0, 0, 0, 0, "", "f", "6x", " 2");
    EXPECT_EQ(numbers.GetWidthNumber(), 6);
    EXPECT_EQ(numbers.GetPrecisionNumber(), 2);
}

TEST(PanelPage, RenderWidgetLine)
{
    const std::string esc = "\x1b";
    struct Case { std::string type; std::string marker; };
    const Case markers[] = {
        {"CommsDialog", " ? "}, {"Toggle", " + "}, {"PageLink", "-> "}, {"Select", " + "},
        {"Command", " + "},     {"toggle", "   "}, {"", "   "},        {"Other", "   "},
    };
    for (const auto& c : markers) {
        CPanelText text(2, 5, 30, 5, "GEAR", "s", "", "");
        CPanelEvent event("Panel", c.type, "", "F1");
        CPanelWidget widget(text, event);
        EXPECT_EQ(widget.RenderWidgetLine(), esc + "[5;2H" + esc + "[7;mF1" + esc + "[0;m" + c.marker + "GEAR") << c.type;
    }

    CPanelWidget empty;
    EXPECT_EQ(empty.RenderWidgetLine(), esc + "[0;0H" + esc + "[7;m" + esc + "[0;m   ");

    CPanelWidget negative;
    CPanelText offScreen(-3, -1, 0, 0, "X", "", "", "");
    EXPECT_TRUE(negative.SetText(&offScreen));
    EXPECT_FALSE(negative.SetText(nullptr));
    EXPECT_FALSE(negative.SetEvent(nullptr));
    EXPECT_TRUE(negative.HasText());
    EXPECT_FALSE(negative.HasEvent());
    EXPECT_EQ(negative.RenderWidgetLine(), esc + "[-1;-3H" + esc + "[7;m" + esc + "[0;m   X");
}

TEST(PanelPage, EventsMatchTheirNamesExactly)
{
    CPanelEvent select("Panel", "Select", "", "3");
    select.SetSelect("MODE", "2", "4", "true");
    EXPECT_TRUE(select.IsSelect());
    EXPECT_FALSE(select.IsModal());
    select.SetSelect("MODE", "2", "4", "True");
    EXPECT_TRUE(select.IsModal());
    EXPECT_FALSE(CPanelEvent("", "pagelink", "", "").IsPageLink());
    EXPECT_FALSE(CPanelEvent("", "CommsDialogue", "", "").IsCommsDialog());

    CPanelEvent a("S", "Command", "N", "1"), b("S", "Command", "N", "1");
    b.SetCommand("X", "1", "4");
    EXPECT_TRUE(a == b); // the action fields play no part
}

TEST(PanelPage, DialogLinesAndRange)
{
    CPanelEvent event("", "CommsDialog", "", "1");
    event.SetDialogue("COM1", "Com1", "", "", "7");
    EXPECT_EQ(event.GetDialogLines(), (std::list<std::string>{"COM1"}));
    EXPECT_EQ(event.GetMinValue(), 0.0);

    event.SetDialogue("COM1", "Com1", "118.0", "", "7");
    EXPECT_EQ(event.GetDialogLines(), (std::list<std::string>{"COM1", "    Min:118.0       Max:"}));
    event.SetMax("136.975 MHz");
    EXPECT_EQ(event.GetMaxValue(), 136.975);
    event.SetDialogue("", "Com1", "", "5", "7");
    EXPECT_EQ(event.GetDialogLines(), (std::list<std::string>{"", "    Min:       Max:5"}));
}

} // namespace

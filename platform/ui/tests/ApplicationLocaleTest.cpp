// The application object made under a user's comma locale: numbers stay in the C locale, the
// other categories follow the user. A test program of its own, since a process makes one
// application object.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/testing/CommaLocale.h"
#include "platform/ui/Application.h"

namespace {

TEST(ApplicationLocale, NumbersStayInTheCLocaleUnderACommaLocale)
{
    platform::testing::CommaLocale comma;
    if (!comma.Unavailable().empty())
        GTEST_SKIP() << comma.Unavailable();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    platform::ui::Application application(argc, argv);

    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), platform::testing::CommaLocale::kName)
        << "the user's locale was taken";
    EXPECT_STREQ(std::setlocale(LC_MONETARY, nullptr), platform::testing::CommaLocale::kName);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 12.35);
    EXPECT_STREQ(text, "12.35");
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.5);
}

} // namespace

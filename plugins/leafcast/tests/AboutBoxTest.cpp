/*
 * Tests the about box that the built plug-in creates: what its properties answer and the modal
 * dialog it shows. Each dialog test goes through ShowAndEnd, which queues a zero-delay timer
 * before calling ShowAbout. The queued action therefore runs inside the dialog's own event loop,
 * once the dialog is the active modal widget. ShowAbout's return then tells how the dialog ended:
 * 1 for the OK button, 2 for escape or for closing it.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "PluginHarness.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/QtTestApp.h"

using namespace leafcast_tests;

namespace {

using AboutBoxPtr = std::unique_ptr<IAboutBox_01>;

AboutBoxPtr NewAboutBox()
{
    return AboutBoxPtr(BuiltPlugin().createAboutBox());
}

TEST(LeafcastAboutBox, NamePropertyIsKeptForEveryKey)
{
    AboutBoxPtr box = NewAboutBox();
    ASSERT_NE(box, nullptr);
    // The order of these asserts matters: other keys answer empty until Name is asked, and
    // afterwards Version and "Name " with a trailing space answer the same name.
    EXPECT_STREQ(box->GetProperty("Version"), "");
    EXPECT_STREQ(box->GetProperty("name"), "");
    EXPECT_STREQ(box->GetProperty("Name"), "Leafcast");
    EXPECT_STREQ(box->GetProperty("Version"), "Leafcast");
    EXPECT_STREQ(box->GetProperty("Name "), "Leafcast");
    // QueryFlag answers false whatever its arguments, including a negative one.
    EXPECT_FALSE(box->QueryFlag(0, 0));
    EXPECT_FALSE(box->QueryFlag(1, -1));
}

// Shows the dialog over parent and ends it with the given action once it is up.
std::intptr_t ShowAndEnd(platform::ui::Window* parent, const std::function<void(QWidget*)>& end)
{
    testsupport::QtApp();
    // The timer fires only once the event loop runs, and the modal dialog's loop is the one that
    // runs it.
    QTimer::singleShot(0, [end] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Leafcast");
        end(dialog);
    });
    return NewAboutBox()->ShowAbout(parent);
}

TEST(LeafcastAboutBox, DialogEndsWithTheButtonOrEscapeOrItsCloseBox)
{
    auto clickOk = [](QWidget* dialog) {
        QPushButton* ok = nullptr;
        // The last button labelled OK is taken, and it must also be the dialog's default button.
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        ok->click();
    };
    auto escape = [](QWidget* dialog) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &key);
    };
    auto closeBox = [](QWidget* dialog) { dialog->close(); };
    EXPECT_EQ(ShowAndEnd(nullptr, clickOk), 1);
    EXPECT_EQ(ShowAndEnd(nullptr, escape), 2);
    EXPECT_EQ(ShowAndEnd(nullptr, closeBox), 2);
}

// The host hands its own window of the UI layer; the dialog is shown over it.
TEST(LeafcastAboutBox, DialogIsShownOverTheHostsWindow)
{
    testsupport::QtApp();
    platform::ui::Dialog host({1, "Host", 100, 60, false, {}});
    // The host is created without a parent of its own, so that host.Widget() exists for the dialog
    // to take as its parent.
    ASSERT_TRUE(host.Create(static_cast<platform::ui::Window*>(nullptr)));
    EXPECT_EQ(ShowAndEnd(&host,
                         [&host](QWidget* dialog) {
                             EXPECT_EQ(dialog->parentWidget(), host.Widget());
                             dialog->close();
                         }),
              2);
}

TEST(LeafcastAboutBox, DialogNamesTheRendererAndItsLicenceInTextsThatFit)
{
    EXPECT_EQ(ShowAndEnd(nullptr,
                         [](QWidget* dialog) {
                             QString texts;
                             for (auto* label : dialog->findChildren<QLabel*>()) {
                                 texts += label->text() + "\n";
                                 // Each text fits its box whole: nothing wraps out of sight.
                                 EXPECT_LE(label->heightForWidth(label->width()), label->height())
                                     << label->text().toStdString();
                                 EXPECT_TRUE(dialog->rect().contains(label->geometry()));
                             }
                             EXPECT_TRUE(texts.contains("poppler"));
                             EXPECT_TRUE(texts.contains("GNU General Public License (GPL)"));
                             // A picture for a person to look at.
                             if (const char* folder = std::getenv("SCREENSHOT_DIR")) {
                                 std::filesystem::create_directories(folder);
                                 // The screenshot is taken only when SCREENSHOT_DIR is set, and
                                 // its folder is created first.
                                 EXPECT_TRUE(dialog->grab().save(QString(folder) + "/leafcast-about.png"));
                             }
                             dialog->close();
                         }),
              2);
}

} // namespace

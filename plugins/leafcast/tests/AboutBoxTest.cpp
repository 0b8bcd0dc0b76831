#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "PluginHarness.h"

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
    EXPECT_STREQ(box->GetProperty("Version"), "");
    EXPECT_STREQ(box->GetProperty("name"), "");
    EXPECT_STREQ(box->GetProperty("Name"), "Leafcast");
    EXPECT_STREQ(box->GetProperty("Version"), "Leafcast");
    EXPECT_STREQ(box->GetProperty("Name "), "Leafcast");
    EXPECT_FALSE(box->QueryFlag(0, 0));
    EXPECT_FALSE(box->QueryFlag(1, -1));
}

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "leafcast_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt cannot destroy it among the static destructors.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Shows the dialog and ends it with the given action once it is up.
std::intptr_t ShowAndEnd(const std::function<void(QWidget*)>& end)
{
    Application();
    QTimer::singleShot(0, [end] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Leafcast");
        end(dialog);
    });
    return NewAboutBox()->ShowAbout(nullptr);
}

TEST(LeafcastAboutBox, DialogEndsWithTheButtonOrEscapeOrItsCloseBox)
{
    EXPECT_EQ(ShowAndEnd([](QWidget* dialog) {
                  auto* ok = dialog->findChild<QPushButton*>("IDOK");
                  ASSERT_NE(ok, nullptr);
                  EXPECT_EQ(ok->text(), "OK");
                  ok->click();
              }),
              1);
    EXPECT_EQ(ShowAndEnd([](QWidget* dialog) {
                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QApplication::sendEvent(dialog, &escape);
              }),
              2);
    EXPECT_EQ(ShowAndEnd([](QWidget* dialog) { dialog->close(); }), 2);
}

TEST(LeafcastAboutBox, DialogNamesTheRendererAndItsLicence)
{
    EXPECT_EQ(ShowAndEnd([](QWidget* dialog) {
                  QString texts;
                  for (auto* label : dialog->findChildren<QLabel*>()) {
                      texts += label->text() + "\n";
                      // Each text fits its box whole: nothing wraps out of sight.
                      EXPECT_LE(label->heightForWidth(label->width()), label->height())
                          << label->text().toStdString();
                  }
                  EXPECT_TRUE(texts.contains("poppler"));
                  EXPECT_TRUE(texts.contains("GNU General Public License (GPL)"));
                  dialog->close();
              }),
              2);
}

} // namespace

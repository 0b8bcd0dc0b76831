// The Qt prompt sink: filters, message boxes, and the wait cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/testing/QtTestApp.h"
#include "platform/ui/Command.h"
#include "platform/ui/QtPromptSink.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/WaitCursor.h"

namespace {

using namespace platform::ui;

// Filters are "description|patterns" pairs ended by "||". Semicolons between patterns become
// spaces, and a description without patterns gets them appended: "Pictures|*.pdf;*.tif" becomes
// "Pictures (*.pdf *.tif)". An empty filter gives an empty list.
TEST(QtPromptSink, FiltersBecomeNameFilters)
{
    struct Case { const char* filter; QStringList expected; } cases[] = {
        {"Xml Files (*.xml)|*.xml||", {"Xml Files (*.xml)"}},
        {"Radio Database (*.bin)|*.bin||", {"Radio Database (*.bin)"}},
        {"All Files (*.*)|*.*||", {"All Files (*.*)"}},
        {"Pictures|*.pdf;*.tif|Any|*||", {"Pictures (*.pdf *.tif)", "Any (*)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

TEST(QtPromptSink, MessageBoxShowsTextCaptionAndAnswers)
{
    testsupport::QtApp();
    SetResourceString(kStringAppTitle, "Zorvane");
    QtPromptSink sink;
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // ShowMessage blocks in the box's own loop. A zero-delay timer queued beforehand therefore
    // runs inside that loop, reads the active modal box and clicks Yes to end it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        box->button(QMessageBox::Yes)->click();
    });
    // The second field is the empty caption; the box takes the application title set above
    // instead.
    EXPECT_EQ(sink.ShowMessage({"Do you wish to create/overwrite?", "", platform::PromptIcon::Question,
                                platform::PromptButtons::YesNo}),
              platform::PromptAnswer::Yes);
    EXPECT_EQ(seenText, "Do you wish to create/overwrite?");
    EXPECT_EQ(seenTitle, "Zorvane") << "an empty caption shows the application title";
    EXPECT_EQ(seenIcon, QMessageBox::Question);
}

TEST(QtPromptSink, FileDialogsAskForAnExistingFileOrBeforeOverwritingOnlyWhenTold)
{
    testsupport::QtApp();
    QtPromptSink sink;
    struct Case { bool save, mustExist, confirm; QFileDialog::FileMode mode; bool asksOverwrite; } cases[] = {
        {false, false, false, QFileDialog::AnyFile, false},
        {false, true, false, QFileDialog::ExistingFile, false},
        {true, false, false, QFileDialog::AnyFile, false},
        {true, false, true, QFileDialog::AnyFile, true},
    };
    for (const auto& c : cases) {
        // Starts as Directory, which no case expects, so a dialog that never appeared would fail
        // the mode check.
        QFileDialog::FileMode mode = QFileDialog::Directory;
        bool asksOverwrite = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            mode = dialog->fileMode();
            // Overwrite is asked only when save and confirmOverwrite are both set; the third case
            // shows that save alone does not ask.
            asksOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
        platform::FileDialogRequest request;
        request.save = c.save;
        request.fileMustExist = c.mustExist;
        request.confirmOverwrite = c.confirm;
        std::string path;
        // The timer rejects every dialog, so ChooseFile returns false in each case.
        EXPECT_FALSE(sink.ChooseFile(request, path));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(asksOverwrite, c.asksOverwrite);
    }
}

TEST(Text, Utf8IsShownAsItIsAndOtherBytesAsWindows1252)
{
    // Valid UTF-8 passes through unchanged; the other lines give the code points expected for
    // bytes that are not valid UTF-8.
    EXPECT_EQ(ToQt("Z\xC3\xBCrich"), QString::fromUtf8("Z\xC3\xBCrich"));
    EXPECT_EQ(ToQt("12.35\xB0"), QString("12.35") + QChar(0x00B0));
    EXPECT_EQ(ToQt("\x80 \x93q\x94"), QString(QChar(0x20AC)) + " " + QChar(0x201C) + "q" + QChar(0x201D));
    EXPECT_EQ(FromQt(ToQt("plain")), "plain");
}

TEST(WaitCursor, ShowsForItsLifetime)
{
    testsupport::QtApp();
    {
        // The override cursor is set while the object lives, and the last check expects none once
        // it is destroyed.
        WaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

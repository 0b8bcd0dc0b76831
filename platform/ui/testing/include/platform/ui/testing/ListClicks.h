#pragma once
// Choosing list and combo-box entries as a user does: a list entry is scrolled into view and
// clicked with the mouse on its place in the list; a combo box's list is opened and its entry
// chosen with the keys. A test that sets the current entry instead passes even where the program
// never hears of the user's choice.
#include <string>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "platform/ui/Dialog.h"
#include "platform/ui/Text.h"

namespace testsupport {

namespace detail {

// Where entry `row` of the list shows, in its viewport; a failure and null when a user could not
// click it (no such entry, or the list is hidden or disabled).
inline QListWidgetItem* ClickableEntry(QListWidget* list, int row, QPoint& place)
{
    if (!list) {
        ADD_FAILURE() << "no list";
        return nullptr;
    }
    QListWidgetItem* entry = list->item(row);
    if (!entry) {
        ADD_FAILURE() << "the list has no entry " << row << " (no entry of the text asked for: -1)";
        return nullptr;
    }
    if (!list->isVisible() || !list->isEnabled()) {
        ADD_FAILURE() << "a user cannot click in a list that is hidden or disabled";
        return nullptr;
    }
    list->scrollToItem(entry);
    place = list->visualItemRect(entry).center();
    if (!list->viewport()->rect().contains(place)) {
        ADD_FAILURE() << "entry " << row << " is not in view";
        return nullptr;
    }
    return entry;
}

// The row of the first entry that shows `text` (program text, as the entries were given it)
// exactly, -1 when there is none.
inline int RowOf(QListWidget* list, const std::string& text)
{
    const QList<QListWidgetItem*> found =
        list ? list->findItems(platform::ui::ToQt(text), Qt::MatchExactly) : QList<QListWidgetItem*>();
    return found.isEmpty() ? -1 : list->row(found.first());
}

} // namespace detail

// Clicks entry `row`; false when a user could not (the test has failed then).
inline bool ClickEntry(QListWidget* list, int row)
{
    QPoint place;
    if (!detail::ClickableEntry(list, row, place))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place);
    return true;
}

// Double-clicks entry `row` with the events the toolkit gives a user's double click: a press and
// a release, then a press, the double click, and a release.
inline bool DoubleClickEntry(QListWidget* list, int row)
{
    QPoint place;
    if (!detail::ClickableEntry(list, row, place))
        return false;
    QWidget* area = list->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, place);
    QTest::mousePress(area, Qt::LeftButton, {}, place);
    QTest::mouseDClick(area, Qt::LeftButton, {}, place);
    QTest::mouseRelease(area, Qt::LeftButton, {}, place);
    return true;
}

// The same for the list or simple combo box `id` of a dialog, by row or by the entry's exact text.
inline bool ClickEntry(const platform::ui::Dialog& dialog, int id, int row)
{
    return ClickEntry(dialog.ItemAs<QListWidget>(id), row);
}

inline bool ClickEntry(const platform::ui::Dialog& dialog, int id, const std::string& text)
{
    auto* list = dialog.ItemAs<QListWidget>(id);
    return ClickEntry(list, detail::RowOf(list, text));
}

inline bool DoubleClickEntry(const platform::ui::Dialog& dialog, int id, const std::string& text)
{
    auto* list = dialog.ItemAs<QListWidget>(id);
    return DoubleClickEntry(list, detail::RowOf(list, text));
}

// Chooses entry `row` of a combo box with a drop-down list: F4 opens the list, Home and Down go to
// the entry, Enter chooses it. False when a user could not (the test has failed then).
inline bool ChooseComboEntry(QComboBox* combo, int row)
{
    if (!combo || row < 0 || row >= combo->count()) {
        ADD_FAILURE() << "no combo box, or it has no entry " << row;
        return false;
    }
    if (!combo->isVisible() || !combo->isEnabled()) {
        ADD_FAILURE() << "a user cannot choose in a combo box that is hidden or disabled";
        return false;
    }
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    if (!list->isVisible()) {
        ADD_FAILURE() << "the combo box's list did not open";
        return false;
    }
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
}

} // namespace testsupport

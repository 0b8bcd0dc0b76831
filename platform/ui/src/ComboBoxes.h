#pragma once
// The combo boxes with an edit field.
#include <QComboBox>

#include "DialogWidgets.h"

class QLineEdit;

namespace platform::ui {

// A combo box whose list is always shown, with an edit field above it. It is a list, so the
// dialog's list operations and the list's clicks apply to it as they stand; typing selects the
// entry that equals the text (without case), else the first that begins with it, else none, and
// tells of it as a user's selection when that changed the selected entry.
class SimpleComboBox : public SingleSelectList {
    Q_OBJECT
public:
    explicit SimpleComboBox(QWidget* parent);
    ~SimpleComboBox() override;
    QLineEdit* EditField() const { return m_edit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Typed(const QString& text);
    QLineEdit* m_edit;
    bool m_typing = false; // the list follows the edit, not the other way round
};

// A combo box with an edit field and a drop-down list. Enter never adds what was typed, and a
// typed text that is not the chosen entry's leaves no entry chosen (the text stays).
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownComboBox(QWidget* parent);
};

} // namespace platform::ui

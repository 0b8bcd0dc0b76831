#pragma once
// Qt classes behind the dialog layer.
#include <functional>

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QWidget>

namespace platform::ui {
class Dialog;

// The Qt window of a Dialog: routes keys, the close box and accept/reject to the object.
class DialogWidget : public QDialog {
    Q_OBJECT
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags);
    Dialog* Owner() const;

    void accept() override;
    void reject() override;
    // The template's size, for the layouts that hold a dialog (docks, tabs).
    QSize sizeHint() const override { return layout() ? QDialog::sizeHint() : size(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// A push button whose pressed look the program sets, without making it a toggle: the look stays
// while the focus moves on, and the next press of the button ends it. The toolkit's own pressed
// state is the mouse's, and goes whenever the button loses the focus.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    PushButton(const QString& text, QWidget* parent);
    void SetPressedLook(bool pressed);
    bool PressedLook() const { return m_pressedLook; }

protected:
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    bool m_pressedLook = false;
};

// A radio button that only the program marks (a click sends the command but changes nothing).
class ManualRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// A list with one selected entry that a click always selects (Ctrl+click does not clear it).
//
// It tells of the selections the user makes, each once the entry is selected: every click on an
// entry (also on the one already current or selected), and a key or a drag that selects another
// entry. The toolkit's own signals cannot tell this: it makes the clicked entry current before it
// selects it, and says nothing when the clicked entry was current already. What code selects is
// never told.
class SingleSelectList : public QListWidget {
    Q_OBJECT
public:
    explicit SingleSelectList(QWidget* parent);
    // The selected entry's row, -1 when none.
    int SelectedRow() const;

signals:
    void userSelected();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tells userSelected when the selected entry is no longer the one given.
    void TellWhenChangedFrom(int previousRow);
};

// A pair of arrows; up answers a position change of -1, down +1. Tied to an edit (its buddy),
// the Up and Down keys in that edit act as the arrows.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent);
    void SetBuddy(QWidget* buddy, bool arrowKeys);
    QWidget* Buddy() const { return m_buddy; }
signals:
    void deltaPos(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_buddy;
};

// Typing rules of an edit that apply to what is typed only, never to text set by the program:
// digits only, capitals, and a maximum length (a longer text already there may shrink).
class EditRules : public QValidator {
    Q_OBJECT
public:
    EditRules(QObject* parent, bool digitsOnly, bool upperCase);
    void SetMaxChars(int max) { m_maxChars = max; }
    // The text as it stands; what is typed is judged against it.
    void SetCurrent(const QString& text) { m_current = text; }
    State validate(QString& input, int& position) const override;

private:
    QString m_current;
    bool m_digitsOnly;
    bool m_upperCase;
    int m_maxChars = 0; // 0: no limit
};

// Reports a control losing the focus; not when the focus only goes to a menu that the control
// opened (its own context menu), since the user has not left it.
class FocusWatcher : public QObject {
    Q_OBJECT
public:
    FocusWatcher(QObject* parent, std::function<void()> onFocusOut)
        : QObject(parent), m_onFocusOut(std::move(onFocusOut)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onFocusOut;
};

} // namespace platform::ui

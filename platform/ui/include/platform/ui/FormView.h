#pragma once
// A form as the central area of a frame: a child dialog template the program fills, as a
// database form view. Escape leaves it alone (a form is never dismissed); Enter presses the
// template's default button, else does nothing.
#include "platform/Export.h"
#include "platform/ui/Dialog.h"

namespace platform::ui {

class FrameWindow;

class PLATFORM_EXPORT FormView : public Dialog {
public:
    explicit FormView(DialogTemplate form);

    // Makes the form the frame's central area and shows it.
    bool Create(FrameWindow& frame);
    // Sizes the frame so that its central area is the form's size; with shrinkOnly a frame that
    // is smaller already keeps that size.
    void ResizeParentToFit(bool shrinkOnly = true);
    // Moves the focus to the form's next control in tab order, as Tab would.
    void FocusNextControl();

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    FrameWindow* m_frame = nullptr;
};

} // namespace platform::ui

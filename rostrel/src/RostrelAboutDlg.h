#pragma once
// About Rostrel: the program's icon, version and copyright.
#include "platform/ui/Dialog.h"

namespace rostrel {

class CRostrelAboutDlg : public platform::ui::Dialog {
public:
    CRostrelAboutDlg();

protected:
    bool OnInitDialog() override;
};

} // namespace rostrel

#pragma once
// The About box: the program's title and build, the maker's notice and the database version.
#include <string>

#include "platform/ui/Dialog.h"

namespace kettleby {

class CAboutDlg : public platform::ui::Dialog {
public:
    CAboutDlg();

    std::string m_strBuild;     // static 1297
    std::string m_strDbVersion; // static 1298, set by the caller

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
};

} // namespace kettleby

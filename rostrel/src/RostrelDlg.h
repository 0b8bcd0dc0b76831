#pragma once
// Rostrel's main window: six list queries, the drill-down from a line to the next query, the
// instructor check, the server's about box and clearing the list.
#include <functional>
#include <optional>
#include <string>

#include <QIcon>

#include "RecordLines.h"
#include "ServerCalls.h"
#include "platform/com/BStr.h"
#include "platform/com/ComError.h"
#include "platform/ui/Dialog.h"

namespace rostrel {

// What the list shows, which decides what a double-click runs.
enum ListMode {
    kListPlain = 0,         // nothing to drill into
    kListProductSyllabi = 1, // field 2 to ShowDeviceEvents
    kListStudents = 2,       // field 2 to ShowStudentOptions
    kListOrganisations = 3,  // field 0 to ShowStudents
    kListInstructorCheck = 4,
};

class CRostrelDlg : public platform::ui::Dialog {
public:
    CRostrelDlg();

    platform::com::BStr m_bstrSelected; // the field taken from the double-clicked line
    int m_nListMode = kListPlain;
    QIcon m_hIcon;

protected:
    bool OnInitDialog() override;

private:
    using ServerQuery = std::function<platform::com::HRESULT(ITarrowdel&, platform::com::_Recordset**)>;

    void OnGetSchedEvents();
    void OnGetOrganizations();
    void OnGetProdSyl();
    void OnIsInstructor();
    void OnServerAbout();
    void OnClearList();
    void OnDblclkList();
    void OnAboutBox();

    bool GetSelectedField(int field);
    void ShowStudents();
    void ShowStudentOptions();
    void ShowDeviceEvents();
    void ReportComError(const platform::com::ComError& error);

    // Sets the mode, runs the query and fills the list from its record set; a COM error ends it
    // and is reported.
    void RunListQuery(int mode, const QueryLayout& layout, const ServerQuery& query);
};

// The text that stands for the user in the instructor check: the account name, or a fixed text
// when it cannot be read (or is longer than 49 characters, the room the check has for it).
std::string UserNameText(const std::optional<std::string>& accountName);

} // namespace rostrel

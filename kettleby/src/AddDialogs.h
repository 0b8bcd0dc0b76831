#pragma once
// The two small dialogs of the lesson selection view that add a base and a lesson.
#include <string>

#include "RecordSets.h"
#include "platform/ui/Dialog.h"

namespace kettleby {

// Adds a [Bases] row through the view's bases recordset.
class CAddBaseDlg : public platform::ui::Dialog {
public:
    explicit CAddBaseDlg(CBasesRecordSet* set);

    std::string m_strDescription; // edit 1233
    std::string m_strIdent;       // edit 1232

protected:
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnOK() override;

private:
    CBasesRecordSet* m_pSet;
};

// Adds a lesson to base m_strBase: its row in each of the thirteen lesson tables.
class CAddLessonDlg : public platform::ui::Dialog {
public:
    CAddLessonDlg(CSortieRecordSet* sortieSet, std::string base);

    std::string m_strDescription; // edit 1239
    std::string m_strTitle;       // edit 1238

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnOK() override;

private:
    CSortieRecordSet* m_pSortieSet;
    std::string m_strBase;
};

} // namespace kettleby

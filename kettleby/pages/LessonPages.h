#pragma once
// The twelve pages of the lesson sheet, in the order the sheet shows them.
#include <string>
#include <vector>

#include "HazardPaths.h"
#include "LessonPage.h"
#include "MalfDescRecord.h"

namespace kettleby {

class CConfigurationPage : public LessonPage {
public:
    CConfigurationPage();
};

class CGlobalWeatherPage : public LessonPage {
public:
    CGlobalWeatherPage();
};

class CMapSettingsPage : public LessonPage {
public:
    CMapSettingsPage();

protected:
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void LoadColumns() override;
    void StoreColumns() override;

private:
    int m_nMapCenter = -1;     // Auto, Aircraft, Airport
    int m_nSpiderWebType = -1; // Off, Aircraft, Airport, Active Airport, Navaid
    std::string m_strCenterAirport;
    std::string m_strSpiderAirport;
};

class CRepositionPage : public LessonPage {
public:
    CRepositionPage();
    // Enables the fields that the reposition type at this index uses.
    void UpdateRepositionControls(int index);

protected:
    void AfterLoad() override;
};

class CSymbolDisplayPage : public LessonPage {
public:
    CSymbolDisplayPage();
};

class CThreatControlPage : public LessonPage {
public:
    CThreatControlPage();

protected:
    void LoadColumns() override;
    void StoreColumns() override;

private:
    void FillHazardPaths();
};

// The weather-area page: one implementation, made for an area on that area's template, table and
// control identifiers by the four named pages below.
class CWeatherAreaPage : public LessonPage {
protected:
    explicit CWeatherAreaPage(int area);
};

class CWeatherArea1Page : public CWeatherAreaPage {
public:
    CWeatherArea1Page();
};

class CWeatherArea2Page : public CWeatherAreaPage {
public:
    CWeatherArea2Page();
};

class CWeatherArea3Page : public CWeatherAreaPage {
public:
    CWeatherArea3Page();
};

class CWeatherArea4Page : public CWeatherAreaPage {
public:
    CWeatherArea4Page();
};

class CRecordedFilesPage : public LessonPage {
public:
    CRecordedFilesPage();
};

class CMalfunctionsPage : public LessonPage {
public:
    CMalfunctionsPage();
    // Enables malfunction n's controls (1 to 3) by its activation and its logical list.
    void UpdateMalfunctionControls(int n);
    // The description dialog of malfunction n; nothing when its list has no chosen malfunction.
    void OnDescribe(int n);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void StoreColumns() override;

private:
    void LoadMalfunctions();
    // The record of malfunction n's chosen list item, null when there is none.
    const CMalfDescRecord* Chosen(int n) const;

    int m_nActivation[3] = {-1, -1, -1};
    std::vector<CMalfDescRecord> m_descriptions;
};

// The malfunction description: title, cause and effects, read only.
class CMalfDescDlg : public platform::ui::Dialog {
public:
    CMalfDescDlg();
    std::string m_strTitle;
    std::string m_strCause;
    std::string m_strEffects;

protected:
    void DoDataExchange(platform::ui::DataExchange& dx) override;
};

} // namespace kettleby

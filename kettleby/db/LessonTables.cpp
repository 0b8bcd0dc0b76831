/*
 * Builds the lesson's thirteen recordsets in a fixed order and opens them all on construction. It
 * then adds or deletes one lesson's rows across them inside ReportingDaoErrors, which reports a
 * database error and stops the loop at that table.
 */
#include "LessonTables.h"

#include "DaoMessage.h"

namespace kettleby {
namespace {

constexpr const char* kSortieDescription = "Sortie Description";

} // namespace

CLessonTables::CLessonTables()
{
    m_tables.push_back(std::make_unique<CSortieRecordSet>());
    m_tables.push_back(std::make_unique<CAircraftConfigRecordSet>());
    m_tables.push_back(std::make_unique<CWeatherGlobalsRecordSet>());
    m_tables.push_back(std::make_unique<CAreaMapRecordSet>());
    m_tables.push_back(std::make_unique<CRepositionRecordSet>());
    m_tables.push_back(std::make_unique<CSymbolDisplayRecordSet>());
    m_tables.push_back(std::make_unique<CThreatsRecordSet>());
    m_tables.push_back(std::make_unique<CWeatherArea1RecordSet>());
    m_tables.push_back(std::make_unique<CWeatherArea2RecordSet>());
    m_tables.push_back(std::make_unique<CWeatherArea3RecordSet>());
    m_tables.push_back(std::make_unique<CWeatherArea4RecordSet>());
    m_tables.push_back(std::make_unique<CRecordingsRecordSet>());
    m_tables.push_back(std::make_unique<CMalfunctionsRecordSet>());
    for (auto& table : m_tables)
        table->Open();
}

CLessonTables::~CLessonTables() = default;

void CLessonTables::AddNewLesson()
{
    ReportingDaoErrors([this] {
        for (auto& table : m_tables) {
            table->AddNew();
            table->SetText(kBaseId, m_strBase);
            table->SetText(kLessonId, m_strLesson);
            // Only tables whose field list has [Sortie Description] get the description;
            // FieldIndex answers negative for the rest.
            if (table->FieldIndex(kSortieDescription) >= 0)
                table->SetText(kSortieDescription, m_strDescription);
            // Each row is stored before moving to the next table.
            table->Update();
        }
    });
}

void CLessonTables::DeleteLesson()
{
    // The criteria are built once, outside the reported block, and shared by every table's search.
    const platform::dao::Criteria criteria = LessonCriteria(m_strBase, m_strLesson);
    ReportingDaoErrors([&] {
        for (auto& table : m_tables) {
            // Only the first matching row is deleted in each table.
            if (table->FindFirst(criteria))
                table->Delete();
        }
    });
}

} // namespace kettleby

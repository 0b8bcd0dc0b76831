#pragma once
// A whole lesson across the thirteen lesson tables: adding its rows or deleting them, in table
// order. A database error is reported once and stops the work there; rows already added or
// deleted stay so (nothing is held in a transaction).
#include <memory>
#include <string>
#include <vector>

#include "RecordSets.h"

namespace kettleby {

class CLessonTables {
public:
    // Makes and opens the thirteen recordsets; a table that cannot be opened throws
    // platform::dao::DaoException (the sets opened before it are closed again).
    CLessonTables();
    virtual ~CLessonTables();
    CLessonTables(const CLessonTables&) = delete;
    CLessonTables& operator=(const CLessonTables&) = delete;

    std::string m_strBase;        // [Base ID] of the lesson
    std::string m_strLesson;      // [Lesson ID] of the lesson
    std::string m_strDescription; // [Sortie Description] of a new lesson

    // Adds a row with the two keys (and the description in [Sortie Table]) to each table.
    void AddNewLesson();
    // Deletes the first row of the lesson from each table that has one.
    void DeleteLesson();

private:
    std::vector<std::unique_ptr<SortieTableRecordset>> m_tables;
};

} // namespace kettleby

#pragma once
// How the sortie editor reports a database error: a box with an OK button and no icon whose
// whole text is the engine's description.
#include "platform/dao/DaoException.h"

namespace kettleby {

void ShowDaoError(const platform::dao::DaoException& error);

// Runs an operation; a database error ends it and is reported. False when one was.
template <typename Operation>
bool ReportingDaoErrors(Operation&& operation)
{
    try {
        operation();
        return true;
    } catch (const platform::dao::DaoException& error) {
        ShowDaoError(error);
        return false;
    }
}

} // namespace kettleby

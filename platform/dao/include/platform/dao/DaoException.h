#pragma once
// The one error of the database layer: the engine's result code and its own description, or one
// of the layer's codes below for misuse that the engine never sees.
#include <exception>
#include <string>

namespace platform::dao {

// Codes of the layer's own errors; engine errors carry the engine's (extended) result code.
enum LayerError : int {
    kErrorNotOpen = 100001,       // "The recordset is not open."
    kErrorNoCurrentRecord,        // "No current record."
    kErrorRecordDeleted,          // "Record is deleted."
    kErrorNoPendingUpdate,        // "Update without AddNew or Edit."
    kErrorUnknownField,           // a field index or name the recordset does not bind
    kErrorJetDatabase,            // the file is a Jet database and must be converted
    kErrorAlreadyOpen,            // "The recordset is already open."
};

class DaoException : public std::exception {
public:
    DaoException(int code, std::string description);

    int Code() const { return m_code; }
    // The engine's own words (or the layer's, for its own codes).
    const std::string& Description() const { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    int m_code;
    std::string m_description;
};

} // namespace platform::dao

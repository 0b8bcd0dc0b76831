/*
 * Builds the exception from a numeric code and a description, as given.
 */
#include "platform/dao/DaoException.h"

namespace platform::dao {

DaoException::DaoException(int code, std::string description) : m_code(code), m_description(std::move(description)) {}

} // namespace platform::dao

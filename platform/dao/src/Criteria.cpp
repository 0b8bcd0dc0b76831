/*
 * Collects column-and-value equality terms in call order, returning itself for chaining.
 */
#include "platform/dao/Criteria.h"

namespace platform::dao {

Criteria& Criteria::Equals(std::string column, std::string value)
{
    m_terms.push_back({std::move(column), std::move(value)});
    return *this;
}

} // namespace platform::dao

#pragma once
// Find criteria: columns equal to values, all of them, compared without case. The values are
// bound as parameters when the criteria run, so no text of theirs ever becomes SQL.
// "Without case" folds the ASCII letters only: the engine's own rule, by which the files' key
// columns compare too, so a find and a key never disagree on whether two names are the same.
#include <string>
#include <utility>
#include <vector>

namespace platform::dao {

class Criteria {
public:
    struct Term {
        std::string column;
        std::string value;
        bool operator==(const Term&) const = default;
    };

    Criteria() = default;
    // Adds "column = value" (without case) to the terms, joined by AND.
    Criteria& Equals(std::string column, std::string value);

    bool Empty() const { return m_terms.empty(); }
    const std::vector<Term>& Terms() const { return m_terms; }
    bool operator==(const Criteria&) const = default;

private:
    std::vector<Term> m_terms;
};

} // namespace platform::dao

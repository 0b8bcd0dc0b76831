#pragma once
// The editor's document: it only carries the bases recordset that the view browses; all data
// lives in the sortie database, so it reads and writes no file of its own and is never modified.
#include <string>

#include "RecordSets.h"

namespace kettleby {

class CKettlebyDoc {
public:
    // A new document has an empty title, so the frame's caption is the program's title.
    bool OnNewDocument();
    // A document file named on the command line: it must open for reading; its contents are not
    // used. False (after the standard message) when it cannot be opened.
    bool OnOpenDocument(const std::string& path);

    const std::string& GetTitle() const { return m_title; }

    // Opened by the view on its first update; closed when the document goes.
    CBasesRecordSet m_basesSet;

private:
    std::string m_title;
};

} // namespace kettleby

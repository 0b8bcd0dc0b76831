#pragma once
// The editor's command line: /Base <id> /Lesson <id> /Version <text>, flags in any letter case
// and introduced by "/" or "-". A /Version value is written into the first row of
// [DatabaseVersion] while the command line is read.
#include <memory>
#include <string>
#include <vector>

#include "RecordSets.h"

namespace kettleby {

class CKettlebyCommandLineInfo {
public:
    // Opens the version table; a failure is reported and the command line is read all the same.
    CKettlebyCommandLineInfo();
    ~CKettlebyCommandLineInfo();
    CKettlebyCommandLineInfo(const CKettlebyCommandLineInfo&) = delete;
    CKettlebyCommandLineInfo& operator=(const CKettlebyCommandLineInfo&) = delete;

    // Every argument after the program's name goes through ParseParam.
    void ParseCommandLine(const std::vector<std::string>& arguments);
    // One parameter; a flag arrives without its "/" or "-".
    void ParseParam(const std::string& param, bool flag, bool last);

    std::string GetBase() const { return m_strBase; }
    std::string GetLesson() const { return m_strLesson; }
    // The version as the database holds it now (empty without a readable first row).
    std::string GetDbVersion();
    // The standard handling's result: the first plain parameter nobody waited for.
    const std::string& FileName() const { return m_strFileName; }

private:
    void WriteVersion();

    bool m_bBase = false;
    bool m_bLesson = false;
    std::string m_strBase;
    std::string m_strLesson;
    bool m_bVersion = false;
    std::string m_strVersion;
    std::unique_ptr<CDatabaseVersionRecordSet> m_pVersionSet;
    std::string m_strFileName;
};

} // namespace kettleby

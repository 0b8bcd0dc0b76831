/*
 * Turns the editor's arguments into a base, a lesson and a document name, and writes a /Version
 * value into the version table as soon as that value is read. The constructor opens the version
 * recordset, which WriteVersion and GetDbVersion use and the destructor closes. ParseCommandLine
 * strips a leading "/" or "-" and passes each argument to ParseParam. There a flag only raises a
 * pending bool, and the next plain parameter fills that flag's string.
 */
#include "CommandLineInfo.h"

#include <QString>

#include "DaoMessage.h"

namespace kettleby {
namespace {

constexpr const char* kVersionColumn = "Version";

// Compared without letter case, so "base", "BASE" and "Base" all match.
bool IsFlag(const std::string& param, const char* name)
{
    return QString::fromStdString(param).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

CKettlebyCommandLineInfo::CKettlebyCommandLineInfo() : m_pVersionSet(std::make_unique<CDatabaseVersionRecordSet>())
{
    if (!m_pVersionSet->IsOpen())
        ReportingDaoErrors([this] { m_pVersionSet->Open(); });
}

CKettlebyCommandLineInfo::~CKettlebyCommandLineInfo()
{
    if (m_pVersionSet->IsOpen())
        m_pVersionSet->Close();
}

void CKettlebyCommandLineInfo::ParseCommandLine(const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument is never a flag, and a lone "-" becomes a flag with an empty name that
        // matches none.
        const bool flag = !argument.empty() && (argument[0] == '/' || argument[0] == '-');
        ParseParam(flag ? argument.substr(1) : argument, flag, i + 1 == arguments.size());
    }
}

void CKettlebyCommandLineInfo::ParseParam(const std::string& param, bool flag, bool /*last*/)
{
    if (flag && IsFlag(param, "Base")) {
        m_bBase = true;
    } else if (!flag && m_bBase) {
        m_strBase = param;
        m_bBase = false;
    } else if (flag && IsFlag(param, "Lesson")) {
        m_bLesson = true;
    } else if (!flag && m_bLesson) {
        m_strLesson = param;
        m_bLesson = false;
    } else if (flag && IsFlag(param, "Version")) {
        m_bVersion = true;
    } else if (!flag && m_bVersion) {
        m_strVersion = param;
        m_bVersion = false;
        // Written while parsing, so the GetDbVersion call that follows reads the new value.
        WriteVersion();
    } else if (!flag && m_strFileName.empty()) {
        // The standard handling: the first plain parameter names a document; other flags and
        // parameters mean nothing to this program.
        m_strFileName = param;
    }
}

void CKettlebyCommandLineInfo::WriteVersion()
{
    if (!m_pVersionSet->IsOpen())
        return;
    const bool written = ReportingDaoErrors([this] {
        m_pVersionSet->MoveFirst();
        m_pVersionSet->Edit();
        m_pVersionSet->SetText(kVersionColumn, m_strVersion);
        m_pVersionSet->Update();
    });
    // A refused write leaves the stored version in the buffer, so that the About box shows it.
    if (!written)
        ReportingDaoErrors([this] { m_pVersionSet->CancelUpdate(); });
}

std::string CKettlebyCommandLineInfo::GetDbVersion()
{
    // Cleared first, so a missing or unreadable row yields an empty string rather than the value
    // the command line gave.
    m_strVersion.clear();
    if (m_pVersionSet->IsOpen() && !m_pVersionSet->IsEOF() && !m_pVersionSet->IsBOF() && !m_pVersionSet->IsDeleted())
        m_strVersion = m_pVersionSet->GetText(kVersionColumn);
    return m_strVersion;
}

} // namespace kettleby

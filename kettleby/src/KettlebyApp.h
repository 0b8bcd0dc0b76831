#pragma once
// The editor's application object: start-up in order (one editor per user, the command line with
// its version write, the document, frame and view), and the About box.
#include <memory>
#include <string>
#include <vector>

#include "KettlebyView.h"
#include "platform/ui/Command.h"

namespace kettleby {

class CKettlebyCommandLineInfo;
class SingleInstance;

class CKettlebyApp : public platform::ui::CommandTarget {
public:
    explicit CKettlebyApp(ViewServices services = {});
    ~CKettlebyApp() override;
    CKettlebyApp(const CKettlebyApp&) = delete;
    CKettlebyApp& operator=(const CKettlebyApp&) = delete;

    // The start-up sequence with the program's arguments (after its name). False ends the program
    // before its event loop: another editor runs (OtherEditorRaised), or no window could be made.
    bool InitInstance(const std::vector<std::string>& arguments);
    // True when no other editor runs; otherwise asks that one to come forward.
    bool FirstInstance();
    bool OtherEditorRaised() const { return m_otherEditorRaised; }
    void OnAppAbout();

    std::string GetBase() const { return m_strBase; }
    std::string GetLesson() const { return m_strLesson; }
    const std::string& GetDbVersion() const { return m_strDbVersion; }

private:
    // Makes the document (new, or the file the command line named), the frame and the view, and
    // runs the view's first update.
    bool ProcessShellCommand(const CKettlebyCommandLineInfo& commandLine);

    std::string m_strBase;
    std::string m_strLesson;
    std::string m_strDbVersion;
    ViewServices m_services;
    std::unique_ptr<SingleInstance> m_instance;
    bool m_otherEditorRaised = false;
};

// The program: the Qt application, the application object, its start-up and the event loop.
// Answers the exit code (0 also when another editor was brought forward).
int RunKettleby(int argc, char** argv);

} // namespace kettleby

#pragma once
// A user's locale that writes numbers with a decimal comma (de_DE.UTF-8), made for the tests with
// localedef in a folder of their own (LOCPATH), so that they need no locale installed on the
// machine; the locale sources come with Debian's "locales" package.
//
// While an object lives, the environment names that locale, as for a user who starts a program
// in it; ApplyAsProgram then gives the process the locale our programs run in there. The
// destructor puts the environment and the process locale back as they were.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"

namespace platform::testing {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale() : m_processLocale(std::setlocale(LC_ALL, nullptr))
    {
        const std::string& folder = Folder();
        if (folder.empty()) {
            m_unavailable = std::string("the locale ") + kName + " could not be made with localedef";
            return;
        }
        m_saved = {Take("LOCPATH"), Take("LC_ALL")};
        setenv("LOCPATH", folder.c_str(), 1);
        setenv("LC_ALL", kName, 1);
    }
    ~CommaLocale()
    {
        if (!m_unavailable.empty())
            return;
        Restore("LOCPATH", m_saved.locpath);
        Restore("LC_ALL", m_saved.all);
        std::setlocale(LC_ALL, m_processLocale.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Why the locale is not in the environment; empty when it is.
    const std::string& Unavailable() const { return m_unavailable; }

    // The process locale of one of our programs started in this locale: every category from the
    // environment, as the toolkit sets them when the application object is made, then numbers
    // back in the C locale, as the UI layer's application does at once. False, with the reason in
    // Unavailable, when the environment's locale does not take or writes no decimal comma.
    bool ApplyAsProgram()
    {
        if (!m_unavailable.empty())
            return false;
        if (!std::setlocale(LC_ALL, "") || std::localeconv()->decimal_point != std::string(",")) {
            m_unavailable = std::string("the process locale cannot be set to ") + kName;
            std::setlocale(LC_ALL, m_processLocale.c_str());
            return false;
        }
        std::setlocale(LC_NUMERIC, "C");
        return true;
    }

private:
    struct Saved {
        std::optional<std::string> locpath;
        std::optional<std::string> all;
    };

    // The folder holding the made locale, once for the test program; empty when it cannot be made.
    static const std::string& Folder()
    {
        static TempFolder folder;
        static const std::string made = [] {
            const std::string target = folder.File(kName);
            const std::string command = "localedef -i de_DE -f UTF-8 " + ShellWord(target) + " >/dev/null 2>&1";
            // localedef answers 1 for warnings with the locale made all the same.
            if (std::system(command.c_str()) == -1 || !std::filesystem::exists(target + "/LC_NUMERIC"))
                return std::string();
            return folder.Path();
        }();
        return made;
    }

    static std::optional<std::string> Take(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::string m_processLocale;
    std::string m_unavailable;
    Saved m_saved;
};

} // namespace platform::testing

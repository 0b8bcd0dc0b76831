#pragma once
// Command identifiers and their handlers: menu items, accelerators, tool-bar buttons and
// dialog buttons all send a command id; update handlers give a command its state when idle.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Export.h"

namespace platform::ui {

// Dialog results and the standard button ids.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// The standard commands a frame handles itself (and the application's About).
constexpr int kCommandAppAbout = 57664;
constexpr int kCommandAppExit = 57665;
constexpr int kCommandViewToolBar = 59392;
constexpr int kCommandViewStatusBar = 59393;
// Resource strings with a standard meaning: the application title and the idle prompt.
constexpr int kStringAppTitle = 57344;
constexpr int kStringIdle = 57345;

// What an update handler sets for one command (menu item, tool button or status pane).
class PLATFORM_EXPORT CommandUI {
public:
    explicit CommandUI(int id) : m_id(id) {}
    int Id() const { return m_id; }
    void Enable(bool enable = true) { m_enabled = enable; }
    void SetCheck(bool check = true) { m_checked = check; }
    void SetText(const std::string& text) { m_text = text; }

    const std::optional<bool>& Enabled() const { return m_enabled; }
    const std::optional<bool>& Checked() const { return m_checked; }
    const std::optional<std::string>& Text() const { return m_text; }

private:
    int m_id;
    std::optional<bool> m_enabled;
    std::optional<bool> m_checked;
    std::optional<std::string> m_text;
};

// Something that handles commands: a window, a document, the application.
class PLATFORM_EXPORT CommandTarget {
public:
    using CommandHandler = std::function<void()>;
    using UpdateHandler = std::function<void(CommandUI&)>;

    virtual ~CommandTarget() = default;

    void OnCommand(int id, CommandHandler handler) { m_commands[id] = std::move(handler); }
    void OnUpdateCommand(int id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

    // Runs the handler of id; false when this target has none.
    virtual bool RunCommand(int id);
    // Runs the update handler of id; false when this target has none.
    virtual bool UpdateCommand(CommandUI& ui);
    virtual bool HandlesCommand(int id) const { return m_commands.count(id) != 0; }

private:
    std::map<int, CommandHandler> m_commands;
    std::map<int, UpdateHandler> m_updates;
};

} // namespace platform::ui

#pragma once
// Message boxes and file dialogs go through one process-wide, replaceable sink.
// Without a sink the text goes to standard error and the default answer is taken
// (No for a Yes/No question, Cancel for a file dialog).
#include <deque>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace platform {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    std::string text;
    std::string caption;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

struct FileDialogRequest {
    bool save = false;          // save dialog, else open dialog
    std::string title;
    std::string initialPath;    // folder or file to start from
    std::string filter;         // "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||"
    std::string defaultExtension;
    bool fileMustExist = false;    // only an existing file can be chosen (open dialogs)
    bool confirmOverwrite = false; // choosing an existing file asks before going on (save dialogs)
};

class PLATFORM_EXPORT PromptSink {
public:
    virtual ~PromptSink() = default;
    virtual PromptAnswer ShowMessage(const MessageRequest& request) = 0;
    // True with the chosen path, false when cancelled.
    virtual bool ChooseFile(const FileDialogRequest& request, std::string& path) = 0;
};

// The answer a sink-less process takes: No for Yes/No(/Cancel), Cancel for OK/Cancel and
// Retry/Cancel, Abort for Abort/Retry/Ignore, Ok for Ok.
PLATFORM_EXPORT PromptAnswer DefaultAnswer(PromptButtons buttons);

// Installs a sink (null restores the standard-error default); returns the previous one.
PLATFORM_EXPORT PromptSink* SetPromptSink(PromptSink* sink);
PLATFORM_EXPORT PromptSink* CurrentPromptSink();

PLATFORM_EXPORT PromptAnswer ShowMessage(const std::string& text, const std::string& caption = {},
                                         PromptButtons buttons = PromptButtons::Ok,
                                         PromptIcon icon = PromptIcon::None);
PLATFORM_EXPORT bool ChooseFile(const FileDialogRequest& request, std::string& path);

// A sink for tests: records every request and gives scripted answers (default answers once the
// script runs out). Installs itself for its lifetime.
class PLATFORM_EXPORT ScriptedPromptSink : public PromptSink {
public:
    ScriptedPromptSink();
    ~ScriptedPromptSink() override;

    PromptAnswer ShowMessage(const MessageRequest& request) override;
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;

    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<PromptAnswer> answers;      // next message answers
    std::deque<std::string> chosenFiles;   // next file dialog results; "" means cancel

private:
    PromptSink* m_previous;
};

} // namespace platform

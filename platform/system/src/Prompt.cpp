/*
 * Routes message boxes and file dialogs to one process-wide sink that a caller installs. Without a
 * sink, a message goes to stderr and returns its default answer, and a file dialog counts as
 * cancelled. ScriptedPromptSink installs itself for its lifetime, records every request and
 * answers from queues filled in advance.
 */
#include "platform/Prompt.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<PromptSink*> g_sink{nullptr};

} // namespace

PromptAnswer DefaultAnswer(PromptButtons buttons)
{
    // The answer returned for each button set when there is no sink; a value outside the listed
    // ones gets Cancel.
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::OkCancel: return PromptAnswer::Cancel;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::YesNoCancel: return PromptAnswer::No;
    case PromptButtons::RetryCancel: return PromptAnswer::Cancel;
    case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
    }
    return PromptAnswer::Cancel;
}

PromptSink* SetPromptSink(PromptSink* sink)
{
    return g_sink.exchange(sink);
}

PromptSink* CurrentPromptSink()
{
    return g_sink.load();
}

PromptAnswer ShowMessage(const std::string& text, const std::string& caption, PromptButtons buttons,
                         PromptIcon icon)
{
    if (PromptSink* sink = g_sink.load())
        return sink->ShowMessage({text, caption, icon, buttons});
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return DefaultAnswer(buttons);
}

bool ChooseFile(const FileDialogRequest& request, std::string& path)
{
    if (PromptSink* sink = g_sink.load())
        return sink->ChooseFile(request, path);
    std::fprintf(stderr, "%s: no file dialog available, cancelled\n", request.title.c_str());
    return false;
}

// Installs itself and keeps the sink it replaced; nested instances must be destroyed in reverse
// order of construction for each earlier sink to come back.
ScriptedPromptSink::ScriptedPromptSink() : m_previous(SetPromptSink(this)) {}

ScriptedPromptSink::~ScriptedPromptSink()
{
    SetPromptSink(m_previous);
}

PromptAnswer ScriptedPromptSink::ShowMessage(const MessageRequest& request)
{
    messages.push_back(request);
    // Scripted answers are used in order; once they run out, each prompt gets its default answer.
    if (answers.empty())
        return DefaultAnswer(request.buttons);
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedPromptSink::ChooseFile(const FileDialogRequest& request, std::string& path)
{
    fileDialogs.push_back(request);
    if (chosenFiles.empty())
        return false;
    std::string chosen = chosenFiles.front();
    chosenFiles.pop_front();
    // An empty scripted path stands for a cancelled dialog and leaves path unchanged.
    if (chosen.empty())
        return false;
    path = chosen;
    return true;
}

} // namespace platform

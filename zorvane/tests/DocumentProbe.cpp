// Makes the editor's document, as the editor does at start, and prints the text of every message
// it showed, each followed by a line "--": for tests that run a copy of it beside a chosen
// catalogue library.
#include <cstdio>

#include <QApplication>

#include "ZorvaneDoc.h"
#include "platform/Prompt.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ScriptedPromptSink prompts;
    {
        zorvane::CZorvaneDoc document;
    }
    for (const platform::MessageRequest& message : prompts.messages)
        std::printf("%s\n--\n", message.text.c_str());
    return 0;
}

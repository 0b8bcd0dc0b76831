#pragma once
// Message boxes and file dialogs on Qt, for platform::ShowMessage and platform::ChooseFile.
// An empty caption shows the application title. Filters "Text (*.txt)|*.txt|All (*.*)|*.*||"
// become Qt's name filters.
#include <QString>
#include <QStringList>

#include "platform/Export.h"
#include "platform/Prompt.h"

namespace platform::ui {

class PLATFORM_EXPORT QtPromptSink : public PromptSink {
public:
    PromptAnswer ShowMessage(const MessageRequest& request) override;
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;
};

// "Xml Files (*.xml)|*.xml||" -> {"Xml Files (*.xml)"}; a pattern missing from the description
// is added to it.
PLATFORM_EXPORT QStringList QtNameFilters(const std::string& filter);

} // namespace platform::ui

/*
 * Shows message boxes and file dialogs for the program's prompts with Qt. Each prompt is parented
 * to the visible modal or active window, or else to the visible main window. Each one is created
 * on the heap and watched through a QPointer, so a parent that goes away during exec leaves no
 * dangling box. The request's buttons, icon and answer are mapped to and from QMessageBox values,
 * and a pipe-separated filter string becomes Qt name filters.
 */
#include "platform/ui/QtPromptSink.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include "platform/Paths.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {

// The window a prompt belongs to; a hidden one may be on its way out.
QWidget* DialogParent()
{
    // A visible modal dialog is preferred to the active window; if neither is visible, the visible
    // main window is used, and otherwise there is no parent.
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (candidate && candidate->isVisible())
            return candidate;
    }
    Window* main = MainWindow();
    return main && main->Widget() && main->Widget()->isVisible() ? main->Widget() : nullptr;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer AnswerOf(int button, PromptButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    case QMessageBox::Abort: return PromptAnswer::Abort;
    case QMessageBox::Ignore: return PromptAnswer::Ignore;
    // Any other result gives the default answer for the request's buttons.
    default: return DefaultAnswer(buttons);
    }
}

} // namespace

QStringList QtNameFilters(const std::string& filter)
{
    QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    // Example: "Text files|*.txt;*.log|All files|*.*|" gives "Text files (*.txt *.log)" and "All
    // files (*.*)". A part left without a partner is ignored, a pair that is empty on both sides
    // ends the list, and a description that already contains "(" is kept as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break;
        patterns.replace(';', ' ');
        if (!description.contains('(') && !patterns.isEmpty())
            description += " (" + patterns + ")";
        filters << description;
    }
    return filters;
}

PromptAnswer QtPromptSink::ShowMessage(const MessageRequest& request)
{
    const std::string caption = request.caption.empty() ? ApplicationTitle() : request.caption;
    // On the heap: the parent window may go while the box runs, and takes the box with it.
    QPointer<QMessageBox> box =
        new QMessageBox(IconOf(request.icon), ToQt(caption), ToQt(request.text), ButtonsOf(request.buttons), DialogParent());
    const int button = box->exec();
    // When the parent took the box with it, data() is null and this delete does nothing.
    delete box.data();
    return AnswerOf(button, request.buttons);
}

bool QtPromptSink::ChooseFile(const FileDialogRequest& request, std::string& path)
{
    QPointer<QFileDialog> owned = new QFileDialog(DialogParent(), ToQt(request.title));
    QFileDialog& dialog = *owned;
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // "Must exist" applies only to opening; a save may name a new file.
    dialog.setFileMode(request.fileMustExist && !request.save ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.defaultExtension.empty()) {
        QString suffix = ToQt(request.defaultExtension);
        // ".txt" and "txt" both give the suffix txt.
        if (suffix.startsWith('.'))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }
    if (!request.initialPath.empty()) {
        QFileInfo initial(ToQt(platform::ToFileSystemPath(request.initialPath)));
        // An existing directory opens the dialog in it; any other path preselects that file,
        // folder included.
        if (initial.isDir())
            dialog.setDirectory(initial.absoluteFilePath());
        else
            dialog.selectFile(initial.absoluteFilePath());
    }
    // owned is checked after exec because the dialog may have been deleted with its parent in the
    // meantime.
    const bool accepted = dialog.exec() == QDialog::Accepted && owned && !owned->selectedFiles().isEmpty();
    if (accepted)
        path = FromQt(owned->selectedFiles().front());
    delete owned.data();
    return accepted;
}

} // namespace platform::ui

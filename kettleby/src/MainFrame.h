#pragma once
// The main window: File and Help menus, a status bar, and the lesson selection form in the middle.
// It owns the document and the view, and itself (it goes when its window does).
#include <memory>
#include <string>

#include "platform/ui/Frame.h"

namespace kettleby {

class CKettlebyDoc;
class CKettlebyView;

class CMainFrame : public platform::ui::FrameWindow {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Makes the window with the caption that the document's title gives; false (and the
    // frame object is gone) when it could not be made.
    bool LoadFrame(const CKettlebyDoc& document);
    // The caption of a document title: the program's title, after the document's when it has one.
    static std::string Caption(const std::string& documentTitle);

    // The frame keeps the document and its view for as long as it lives.
    void Adopt(std::unique_ptr<CKettlebyDoc> document, std::unique_ptr<CKettlebyView> view);
    CKettlebyDoc* Document() const { return m_document.get(); }
    CKettlebyView* View() const { return m_view.get(); }

protected:
    int OnCreate() override;
    void PostNcDestroy() override { delete this; }

private:
    // The view goes before the document whose recordset it uses.
    std::unique_ptr<CKettlebyDoc> m_document;
    std::unique_ptr<CKettlebyView> m_view;
};

} // namespace kettleby

/*
 * Supplies the default behaviour of CComponentInterface and CBasePage: the list accessors return
 * pointers to lists the object owns, so a component fills them in place, while the hooks and
 * settings calls do nothing, UpdateData reports true and EditPageMode false.
 */
#include "framework/ComponentInterface.h"

CComponentInterface::CComponentInterface(const std::string& name, const std::string& argument)
    : m_strName(name), m_strConfigKey(argument)
{
}

CComponentInterface::~CComponentInterface() = default;

void CComponentInterface::InitializeComponentConfig() {}
std::list<WidgetFactory>* CComponentInterface::Actions() { return &m_actions; }
std::list<PageFactory>* CComponentInterface::PropPages() { return &m_pages; }
std::list<WidgetFactory>* CComponentInterface::WidgetCtrls() { return &m_widgets; }
std::list<CBitmap*>* CComponentInterface::WidgetImages() { return &m_widgetImages; }
std::list<CBitmap*>* CComponentInterface::ActionImages() { return &m_actionImages; }
bool CComponentInterface::EditPageMode() { return false; }
void CComponentInterface::InitComplete() {}
void CComponentInterface::AfterInitComplete() {}

CBasePage::CBasePage(unsigned dialogId) : m_dialogId(dialogId) {}
CBasePage::~CBasePage() = default;

const CRuntimeClass* CBasePage::GetRuntimeClass() const
{
    // A function-local static, so every call returns the same descriptor.
    static const CRuntimeClass runtimeClass{"CBasePage"};
    return &runtimeClass;
}

bool CBasePage::UpdateData(bool /*saveAndValidate*/) { return true; }
void CBasePage::LoadSettings(const std::string& /*subKey*/) {}
void CBasePage::StoreSettings(const std::string& /*subKey*/) {}

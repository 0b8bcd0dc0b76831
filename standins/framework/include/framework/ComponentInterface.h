#pragma once
// Component and property-page bases of the instructor-station framework (Core library).
//
// The order of the virtual operations is part of the contract with components: do not reorder.
#include <list>
#include <string>

#include "platform/Export.h"

class CWidget;
class CBitmap;
class CBasePage;

using WidgetFactory = CWidget* (*)();
using PageFactory = CBasePage* (*)();

namespace framework { class ComponentHost; }

class PLATFORM_EXPORT CComponentInterface {
public:
    // The name is shown by the framework; the argument is the component's configuration key.
    CComponentInterface(const std::string& name, const std::string& argument);

protected:
    // Called once after creation; an override calls the base first.
    virtual void InitializeComponentConfig();

public:
    virtual ~CComponentInterface();
    virtual std::list<WidgetFactory>* Actions();
    virtual std::list<PageFactory>* PropPages();
    virtual std::list<WidgetFactory>* WidgetCtrls();
    virtual std::list<CBitmap*>* WidgetImages();
    virtual std::list<CBitmap*>* ActionImages();
    virtual bool EditPageMode();
    // Called before destruction; the destructor itself stops nothing.
    virtual void StopComponent() = 0;
    virtual void InitComplete();
    virtual void AfterInitComplete();

    const std::string& Name() const { return m_strName; }
    const std::string& ConfigKey() const { return m_strConfigKey; }
    const std::string& BuildDate() const { return m_strBuildDate; }

protected:
    std::string m_strName;
    std::string m_strConfigKey;
    std::string m_strBuildDate; // set by the component to its build date and time

private:
    friend class framework::ComponentHost;

    std::list<WidgetFactory> m_actions;
    std::list<PageFactory> m_pages;
    std::list<WidgetFactory> m_widgets;
    std::list<CBitmap*> m_widgetImages;
    std::list<CBitmap*> m_actionImages;
};

// Describes a class at run time (its name).
struct CRuntimeClass {
    const char* m_lpszClassName;
};

// Property page base. The stand-in has no window system: a page never has a window, and data
// exchange with its controls has nothing to do.
class PLATFORM_EXPORT CBasePage {
protected:
    explicit CBasePage(unsigned dialogId);

public:
    virtual ~CBasePage();
    virtual const CRuntimeClass* GetRuntimeClass() const;

    unsigned DialogId() const { return m_dialogId; }
    bool HasWindow() const { return false; }
    bool UpdateData(bool saveAndValidate);

    // Settings of the page below the framework's configuration key (the page's own sub-key).
    virtual void LoadSettings(const std::string& subKey);
    virtual void StoreSettings(const std::string& subKey);

private:
    unsigned m_dialogId;
};

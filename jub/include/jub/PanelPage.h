#pragma once
// The page model of the control panel: a page is a title and a list of widgets, one per row;
// a widget has a text item (label text and the simulation value it shows) and an event (the
// key that triggers it and what it does).
#include <list>
#include <string>
#include <utility>

// One key action. Type is "PageLink", "CommsDialog", "Command", "Select" or "Toggle" (exactly);
// any other type is an event that no action handles.
class CPanelEvent {
public:
    CPanelEvent() = default;
    CPanelEvent(const std::string& scope, const std::string& type, const std::string& name,
                const std::string& buttonLabel);
    CPanelEvent(const CPanelEvent&) = default;
    CPanelEvent& operator=(const CPanelEvent&) = default;
    virtual ~CPanelEvent();

    void SetDialogue(const std::string& title, const std::string& symbol, const std::string& min,
                     const std::string& max, const std::string& variableType);
    void SetCommand(const std::string& symbol, const std::string& value, const std::string& variableType);
    void SetSelect(const std::string& symbol, const std::string& value, const std::string& variableType,
                   const std::string& modal);
    void SetToggle(const std::string& symbol, const std::string& variableType);
    void SetMin(const std::string& min) { m_strMin = min; }
    void SetMax(const std::string& max) { m_strMax = max; }

    bool IsPageLink() const { return m_strType == "PageLink"; }
    bool IsCommsDialog() const { return m_strType == "CommsDialog"; }
    bool IsCommand() const { return m_strType == "Command"; }
    bool IsSelect() const { return m_strType == "Select"; }
    bool IsToggle() const { return m_strType == "Toggle"; }
    bool IsModal() const { return m_strModal == "True"; }

    std::string GetScope() const { return m_strScope; }
    std::string GetType() const { return m_strType; }
    std::string GetButtonLabel() const { return m_strButtonLabel; }
    std::string GetName() const { return m_strName; }
    std::string GetTitle() const { return m_strTitle; }
    std::string GetSymbol() const { return m_strSymbol; }
    std::string GetVariableType() const { return m_strVariableType; }
    std::string GetValue() const { return m_strValue; }
    double GetMinValue() const;
    double GetMaxValue() const;
    // The entry dialog's lines: the title, then the range when Min or Max is given.
    std::list<std::string> GetDialogLines() const;

    // Scope, Type, Name and ButtonLabel equal.
    bool operator==(const CPanelEvent& other) const;

private:
    std::string m_strScope, m_strType, m_strName, m_strButtonLabel;
    std::string m_strTitle, m_strSymbol, m_strMin, m_strMax, m_strVariableType, m_strValue, m_strModal;
};

// The text item of a widget: a static text at (x, y) and, optionally, a simulation value shown
// beside it, anchored at column X and formatted by the Type letter with Width and Precision.
class CPanelText {
public:
    CPanelText() = default;
    CPanelText(int x, int y, int X, int Y, const std::string& staticText, const std::string& type,
               const std::string& width, const std::string& precision);
    CPanelText(const CPanelText&) = default;
    CPanelText& operator=(const CPanelText&) = default;
    virtual ~CPanelText();

    void SetCommsName(const std::string& name);
    bool HasComms() const { return m_bHasComms; }
    std::string GetCommsName() const { return m_strCommsName; }

    // The first character of Type; NUL when Type is empty.
    char GetTypeLetter() const { return m_strType.empty() ? '\0' : m_strType[0]; }
    std::pair<int, int> GetPosition() const { return {m_nx, m_ny}; }
    std::pair<int, int> GetValuePosition() const { return {m_nX, m_nY}; }
    std::string GetWidth() const { return m_strWidth; }
    std::string GetPrecision() const { return m_strPrecision; }
    int GetWidthNumber() const;
    int GetPrecisionNumber() const;
    std::string GetStaticText() const { return m_strStaticText; }
    std::string GetType() const { return m_strType; }

    // The value as the panel shows it, by the Type letter.
    std::string FormatValue(const std::string& value) const;
    // 'a': the text of the value's key, right-aligned in Precision columns.
    std::string FormatAligned(const std::string& value) const;
    // 'h': the text of the value's key.
    std::string FormatLookup(const std::string& value) const;

    bool operator==(const CPanelText& other) const;

private:
    bool m_bHasComms = false;
    std::string m_strCommsName;
    int m_nx = 0, m_ny = 0, m_nX = 1, m_nY = 1;
    std::string m_strStaticText, m_strType, m_strWidth, m_strPrecision;
};

// One row of a page.
class CPanelWidget {
public:
    CPanelWidget() = default;
    CPanelWidget(const CPanelText& text, const CPanelEvent& event);
    CPanelWidget(const CPanelWidget&) = default;
    CPanelWidget& operator=(const CPanelWidget&) = default;
    virtual ~CPanelWidget();

    // False for a null pointer; otherwise the item is copied in.
    bool SetText(const CPanelText* text);
    bool SetEvent(const CPanelEvent* event);

    CPanelText& GetText() { return m_text; }
    const CPanelText& GetText() const { return m_text; }
    CPanelEvent& GetEvent() { return m_event; }
    const CPanelEvent& GetEvent() const { return m_event; }
    bool HasText() const { return m_bHasText; }
    bool HasEvent() const { return m_bHasEvent; }

    // The row for the panel: cursor to (y, x), the key label in reverse video, the event's
    // marker and the static text.
    std::string RenderWidgetLine() const;

    bool operator==(const CPanelWidget& other) const;

private:
    CPanelText m_text;
    CPanelEvent m_event;
    bool m_bHasEvent = false;
    bool m_bHasText = false;
};

/*
 * Reads a page file into a CPanelPage: the root "JubPage" gives the title, and each "JubWidget"
 * child becomes one row appended to g_widgets, built from its "JubText" and "JubEvent" children.
 * Every comms name met on the way is registered with g_commsCache, display names with
 * WatchVariable and event symbols with WatchTypedVariable. A file that fails to load or has no
 * JubPage root leaves the page as it was.
 */
#include "jub/PageReader.h"

#include "jub/CommsValueCache.h"
#include "jub/XmlFunctions.h"
#include "platform/Numbers.h"

namespace {

// The type letter under which a toggled variable is watched: none of the format letters, so
// the value is kept as text.
constexpr char kToggleLetter = '\x04';

std::string NameOf(const CXmlNode& node)
{
    std::string name;
    node.GetNodeName(name);
    return name;
}

// An attribute's text, or the fallback when it is absent.
std::string Attribute(const CXmlNode& node, const char* name, const std::string& fallback = {})
{
    std::string value = fallback;
    node.ReadAttribute(name, value);
    return value;
}

// Calls act on each child of element named name, in document order.
template <typename Act>
void ForEachChildNamed(const CXmlNode& element, const char* name, Act act)
{
    // Only direct children are visited; items that cannot be had, and nodes of other names such as
    // text nodes, are skipped.
    CXmlNodeList children(element);
    for (long i = 0; i < children.GetLength(); ++i)
        if (auto child = children.GetItem(i); child && NameOf(*child) == name)
            act(*child);
}

} // namespace

void LoadPageFile(const std::string& path, CPanelPage& page)
{
    CXmlDocument doc(path);
    if (!doc.Load())
        return;
    // Without a context the pattern is evaluated from the document, so only a root element named
    // JubPage is found.
    auto root = doc.SelectSingleNode(nullptr, "JubPage");
    if (!root)
        return;
    page.g_strPageTitle = Attribute(*root, "Title");
    ForEachChildNamed(*root, "JubWidget", [&](const CXmlNode& widget) { ReadWidget(widget, page); });
}

void ReadWidget(const CXmlNode& widget, CPanelPage& page)
{
    auto row = std::make_unique<CPanelWidget>();
    CXmlNodeList children(widget);
    for (long i = 0; i < children.GetLength(); ++i) {
        auto child = children.GetItem(i);
        if (!child)
            continue;
        // Child names other than JubText and JubEvent are ignored.
        std::string name = NameOf(*child);
        if (name == "JubText") {
            CPanelText text(platform::LeadingWholeInt(Attribute(*child, "x")), platform::LeadingWholeInt(Attribute(*child, "y")),
                            platform::LeadingWholeInt(Attribute(*child, "X")), platform::LeadingWholeInt(Attribute(*child, "Y")),
                            Attribute(*child, "StaticText"), Attribute(*child, "Type"), Attribute(*child, "Width"),
                            Attribute(*child, "Precision"));
            ReadCommsDisplay(text, *child);
            row->SetText(&text);
        } else if (name == "JubEvent") {
            CPanelEvent event(Attribute(*child, "Scope"), Attribute(*child, "Type"), Attribute(*child, "Name"),
                              Attribute(*child, "ButtonLabel"));
            ReadCommsDialogue(event, *child);
            ReadToggle(event, *child);
            ReadCommand(event, *child);
            ReadSelect(event, *child);
            row->SetEvent(&event);
        }
    }
    // The row is appended even when the widget has no JubText or JubEvent child.
    page.g_widgets.push_back(std::move(row));
}

void ReadCommsDisplay(CPanelText& text, const CXmlNode& element)
{
    ForEachChildNamed(element, "CommsDisplay", [&](const CXmlNode& display) {
        std::string name = Attribute(display, "Name");
        // The text's format letter decides how the cache keeps the value.
        g_commsCache.WatchVariable(name, text.GetTypeLetter());
        text.SetCommsName(name);
    });
}

void ReadCommsDialogue(CPanelEvent& event, const CXmlNode& element)
{
    ForEachChildNamed(element, "CommsDialogue", [&](const CXmlNode& dialogue) {
        std::string symbol = Attribute(dialogue, "Symbol");
        std::string type = Attribute(dialogue, "Type");
        // Type is parsed as a whole number for the cache but passed to the event as text, as are
        // Min and Max.
        g_commsCache.WatchTypedVariable(symbol, platform::LeadingWholeInt(type));
        event.SetDialogue(Attribute(dialogue, "Title"), symbol, Attribute(dialogue, "Min"), Attribute(dialogue, "Max"),
                          type);
    });
}

void ReadToggle(CPanelEvent& event, const CXmlNode& element)
{
    ForEachChildNamed(element, "Toggle", [&](const CXmlNode& toggle) {
        std::string symbol = Attribute(toggle, "Symbol");
        // The symbol is registered twice: as a write target of type 4, and as a shown value whose
        // letter falls to type 9 in the cache. A symbol already watched through a CommsDisplay
        // keeps that earlier letter.
        g_commsCache.WatchTypedVariable(symbol, 4);
        g_commsCache.WatchVariable(symbol, kToggleLetter);
        event.SetToggle(symbol, "4");
    });
}

void ReadCommand(CPanelEvent& event, const CXmlNode& element)
{
    ForEachChildNamed(element, "Command", [&](const CXmlNode& command) {
        // An absent Type defaults to "4" for both the cache and the event.
        std::string type = Attribute(command, "Type", "4");
        std::string symbol = Attribute(command, "Symbol");
        // The cache keeps the first type registered for a symbol, so a later event that names it
        // with another type does not change it.
        g_commsCache.WatchTypedVariable(symbol, platform::LeadingWholeInt(type));
        event.SetCommand(symbol, Attribute(command, "Value"), type);
    });
}

void ReadSelect(CPanelEvent& event, const CXmlNode& element)
{
    ForEachChildNamed(element, "Select", [&](const CXmlNode& select) {
        // The defaults are as in ReadCommand; Modal is passed on as its text.
        std::string type = Attribute(select, "Type", "4");
        std::string symbol = Attribute(select, "Symbol");
        g_commsCache.WatchTypedVariable(symbol, platform::LeadingWholeInt(type));
        event.SetSelect(symbol, Attribute(select, "Value"), type, Attribute(select, "Modal"));
    });
}

// Any bytes read as a file: the reader answers a document or an XMLHelpException, a read
// document nests no deeper than the reader allows, and it can be written.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "XMLImpl.h"
#include "xml/XMLDocManager.h"

namespace {

int ElementDepth(const XMLHelp::XMLNode& node)
{
    int deepest = 0;
    for (const auto& child : node.GetChildNodes())
        deepest = std::max(deepest, ElementDepth(*child));
    return deepest + (node.GetNodeType() == XMLHelp::ElementNode ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XMLHelp::FileBytes bytes{XMLHelp::LargeBuffer(size + 1), size};
    if (size > 0)
        std::memcpy(bytes.data.Data(), data, size);
    bytes.data.Data()[size] = '\0';

    XMLHelp::XMLDocManager manager;
    try {
        XMLHelp::XMLImpl().ParseDocument(manager, std::move(bytes), "fuzz.xml");
        // The nesting check let this through: the parser must not have gone deeper.
        if (ElementDepth(*manager.GetDocument()) > 256)
            std::abort();
        XMLHelp::XMLOutput output;
        XMLHelp::XMLImpl::WriteDocument(output, *manager.GetDocument(), true);
    } catch (const XMLHelp::XMLHelpException&) {
    }
    return 0;
}

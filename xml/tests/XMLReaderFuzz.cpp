// Any bytes read as a file: the reader answers a document or an XMLHelpException, and a read
// document can be written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "XMLImpl.h"
#include "xml/XMLDocManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XMLHelp::FileBytes bytes{XMLHelp::LargeBuffer(size + 1), size};
    if (size > 0)
        std::memcpy(bytes.data.Data(), data, size);
    bytes.data.Data()[size] = '\0';

    XMLHelp::XMLDocManager manager;
    try {
        XMLHelp::XMLImpl().ParseDocument(manager, std::move(bytes), "fuzz.xml");
        XMLHelp::XMLOutput output;
        XMLHelp::XMLImpl::WriteDocument(output, *manager.GetDocument(), true);
    } catch (const XMLHelp::XMLHelpException&) {
    }
    return 0;
}

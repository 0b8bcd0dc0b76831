#pragma once
// Test support: a real catalogue object from the library, made as the editor makes it. The
// library stays loaded until the test program ends.
#include <memory>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"

namespace zorvane::testing {

struct DestroyCatalogue {
    void operator()(GazettaV2::IGazettaV2* catalogue) const { delete catalogue; }
};
using TestCatalogue = std::unique_ptr<GazettaV2::IGazettaV2, DestroyCatalogue>;

// Null when the library or its factory cannot be had (platform::LastModuleError says why).
inline TestCatalogue NewTestCatalogue()
{
    static platform::ModuleHandle library = platform::LoadModule("Gazetta.dll");
    if (!library)
        return nullptr;
    const auto create = platform::FindExportAs<CreateGazettaV2Function>(library, "CreateGazettaV2");
    return TestCatalogue(create ? create() : nullptr);
}

} // namespace zorvane::testing

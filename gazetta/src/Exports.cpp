// The library's only exports: the two factories, with C linkage.
#include <new>

#include "Catalogue.h"
#include "platform/Export.h"

extern "C" PLATFORM_EXPORT IGazetta* CreateGazetta()
{
    return new (std::nothrow) gazetta::CGazetta;
}

extern "C" PLATFORM_EXPORT GazettaV2::IGazettaV2* CreateGazettaV2()
{
    return new (std::nothrow) gazetta::CGazettaV2;
}

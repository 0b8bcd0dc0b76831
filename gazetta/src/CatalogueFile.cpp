#include "Catalogue.h"

namespace gazetta {

bool LoadCatalogueFile(CCatalogueState&, const char*, int) { return false; }
bool SaveCatalogueFile(const CCatalogueState&, const char*) { return false; }

} // namespace gazetta

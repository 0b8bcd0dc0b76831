#pragma once
// Numbers of the georeference methods and point types (the public header names them).
#include "gazetta/IGazetta.h"

namespace gazetta {

namespace Method = GazettaV2::GeoReferenceMethod;
namespace PointType = GazettaV2::GeoPointType;

} // namespace gazetta

namespace XMLHelp {
class XMLElement;
}

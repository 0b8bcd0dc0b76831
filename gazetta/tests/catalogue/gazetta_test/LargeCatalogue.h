/*
 * Builds in memory the XML text of a catalogue with the given number of charts, using CRLF line
 * ends and grouping a hundred charts to an area. Every chart repeats the same attributes and
 * points, differing only in its number, which appears in its file name and its name.
 */
#pragma once
// The text of a large catalogue file, as the library writes it: areas of 100 charts, each chart
// with two reference points and four map-boundary corners (about 1 KiB per chart).
#include <string>

namespace gazetta_test {

inline std::string LargeCatalogueText(int charts)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Gazetta Version=\"5\">\r\n";
    for (int chart = 0; chart < charts; ++chart) {
        const std::string number = std::to_string(chart);
        // At every hundredth chart the previous area is closed, except before chart 0, and a new
        // one opens named by chart / 100: 4000 charts give areas "Area 0" to "Area 39".
        if (chart % 100 == 0)
            text.append(chart == 0 ? "" : "    </Area>\r\n")
                .append("    <Area>\r\n        <Name>Area ")
                .append(std::to_string(chart / 100))
                .append("</Name>\r\n");
        text.append("        <Chart File=\"vfr\\chart")
            .append(number)
            .append(".pdf\" FileDateTime=\"2021:3:14:15:9:26:535\" GeoReferenceMethod=\"TwoPoint\" Name=\"Chart ")
            .append(number)
            .append("\">\r\n            <MapRotationAngledegrees>0.25</MapRotationAngledegrees>\r\n"
                    "            <GeoPoint GeoPointType=\"GeoPoint\" Latitude=\"-48.600000000000001\" "
                    "Longitude=\"-169.90000000000001\" X=\"100\" Y=\"100\"/>\r\n"
                    "            <GeoPoint GeoPointType=\"NavAidLocation\" Ident=\"ABC\" Latitude=\"-49.899999999999999\" "
                    "Longitude=\"-168.59999999999999\" X=\"1900\" Y=\"1900\"/>\r\n");
        for (const char* corner : {"X=\"0\" Y=\"0\"", "X=\"2000\" Y=\"0\"", "X=\"2000\" Y=\"2000\"", "X=\"0\" Y=\"2000\""})
            text.append("            <GeoPoint GeoPointType=\"MapBoundary\" Latitude=\"-48.527777777777779\" "
                        "Longitude=\"-170.35641353039526\" ")
                .append(corner)
                .append("/>\r\n");
        text.append("        </Chart>\r\n");
    }
    // The last area is closed only if one was opened; zero charts give the header and an empty
    // root alone.
    if (charts > 0)
        text.append("    </Area>\r\n");
    return text.append("</Gazetta>\r\n");
}

} // namespace gazetta_test

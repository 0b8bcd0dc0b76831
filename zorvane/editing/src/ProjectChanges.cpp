/*
 * Tells whether the project has changed by writing everything the catalogue holds of it, except
 * the undo area, into one byte string. That string is compared with the one taken at the last
 * save. ContentReader walks areas, charts and points and hands each piece to a sink. Appender
 * builds the string, while Comparer checks pieces against a stored string without making a copy.
 * ProjectChanges keeps the saved string, and its Showing scopes nest by a depth count.
 */
#include "zorvane/editing/ProjectChanges.h"

#include <cstring>
#include <vector>

#include "gazetta/IGazetta.h"

namespace zorvane::editing {
namespace {

// The project's content as it is read, handed piece by piece to a sink: values as their bytes
// (exact, -0 and 0 apart), texts with their length first, so that no two different contents
// give the same text.
template <typename Sink>
class ContentReader {
public:
    ContentReader(GazettaV2::IGazettaV2& catalogue, Sink& sink) : m_catalogue(catalogue), m_sink(sink) {}

    // The undo area is skipped by index, so -1 skips none. Each list is preceded by its count, so
    // one area of two charts cannot give the same bytes as two areas.
    void Read(int undoArea)
    {
        int areas = 0;
        m_catalogue.GetAreaCount(&areas);
        for (int area = 0; area < areas; ++area) {
            if (area == undoArea)
                continue;
            AddText(m_catalogue.GetAreaName(area));
            int charts = 0;
            m_catalogue.GetChartCount(area, &charts);
            Add(charts);
            for (int chart = 0; chart < charts; ++chart)
                AddChart(area, chart);
        }
    }

private:
    template <typename Value>
    void Add(const Value& value)
    {
        // The value's raw bytes are written, so the comparison is exact: 0.0 and -0.0 differ.
        m_sink.Put(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void AddText(const char* text)
    {
        // A null text writes the same bytes as an empty one, a length of 0 and no characters.
        const size_t length = text ? std::strlen(text) : 0;
        Add(length);
        m_sink.Put(text ? text : "", length);
    }

    void AddChart(int area, int chart)
    {
        AddText(m_catalogue.GetChartName(area, chart));
        AddText(m_catalogue.GetChartFileName(area, chart, false));
        int time[7] = {};
        m_catalogue.GetFileDateTime(area, chart, &time[0], &time[1], &time[2], &time[3], &time[4], &time[5], &time[6]);
        Add(time);
        int method = -1, units = -1;
        double rotation = 0, meters = 0, pixels = 0;
        m_catalogue.GetGeoReferenceMethod(area, chart, &method);
        m_catalogue.GetMapRotation(area, chart, &rotation);
        m_catalogue.GetReferenceDistanceMeters(area, chart, &meters);
        m_catalogue.GetReferenceDistancePixels(area, chart, &pixels);
        m_catalogue.GetReferenceDistanceUnits(area, chart, &units);
        Add(method);
        Add(rotation);
        Add(meters);
        Add(pixels);
        Add(units);
        int points = 0;
        m_catalogue.GetGeoPointCount(area, chart, &points);
        Add(points);
        for (int point = 0; point < points; ++point)
            AddPoint(area, chart, point);
    }

    void AddPoint(int area, int chart, int point)
    {
        int type = -1, x = 0, y = 0;
        double latitude = 0, longitude = 0;
        m_catalogue.GetGeoPoint(area, chart, point, &type, &x, &y, &latitude, &longitude);
        Add(type);
        Add(x);
        Add(y);
        Add(latitude);
        Add(longitude);
        // A point without an ident and one with an empty ident are written differently.
        const bool hasIdent = m_catalogue.GetGeoPointIdent(area, chart, point, static_cast<int>(m_ident.size()),
                                                           m_ident.data());
        Add(hasIdent);
        AddText(hasIdent ? m_ident.data() : "");
    }

    GazettaV2::IGazettaV2& m_catalogue;
    Sink& m_sink;
    std::vector<char> m_ident = std::vector<char>(65536); // room for any ident a file can hold
};

struct Appender {
    std::string& text;
    void Put(const char* bytes, size_t size) { text.append(bytes, size); }
};

struct Comparer {
    std::string_view text;
    size_t at = 0;
    bool same = true;
    void Put(const char* bytes, size_t size)
    {
        // Once a piece differs, same stays false. substr past the end yields a shorter view, so
        // content running past the stored text also fails.
        same = same && text.substr(at, size) == std::string_view(bytes, size);
        at += size;
    }
};

} // namespace

void ReadProjectContent(const ProjectInCatalogue& project, std::string& into)
{
    // The string is cleared but keeps its capacity, so calls from TakeAsSaved reuse the same
    // buffer.
    into.clear();
    if (!project.catalogue)
        return;
    Appender appender{into};
    ContentReader(*project.catalogue, appender).Read(project.undoArea);
}

std::string ProjectContent(const ProjectInCatalogue& project)
{
    std::string content;
    ReadProjectContent(project, content);
    return content;
}

bool ProjectContentIs(const ProjectInCatalogue& project, std::string_view content)
{
    if (!project.catalogue)
        return content.empty();
    Comparer comparer{content};
    ContentReader(*project.catalogue, comparer).Read(project.undoArea);
    // Both conditions are needed. A stored text longer than the content read also counts as a
    // change, because not all of it was matched.
    return comparer.same && comparer.at == content.size();
}

void ProjectChanges::TakeAsSaved()
{
    ReadProjectContent(m_project(), m_saved);
}

bool ProjectChanges::Changed() const
{
    return !ProjectContentIs(m_project(), m_saved);
}

ProjectChanges::Showing::Showing(ProjectChanges& changes) : m_changes(changes)
{
    // Only the outermost scope records whether the project was unchanged. Nested scopes just raise
    // the depth.
    if (m_changes.m_showingDepth++ == 0)
        m_changes.m_unchangedBeforeShowing = !m_changes.Changed();
}

ProjectChanges::Showing::~Showing()
{
    // When the outermost scope ends, what it did becomes the saved state only if the project was
    // unchanged when it began. Changes the user made earlier keep counting.
    if (--m_changes.m_showingDepth == 0 && m_changes.m_unchangedBeforeShowing)
        m_changes.TakeAsSaved();
}

} // namespace zorvane::editing

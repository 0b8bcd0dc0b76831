// Makes the sample databases of the sortie editor in a folder:
//   MakeSortieDatabases samples/sortie
// writes sortie.mdb (schema, lookup rows, sample bases and lessons) and kwill-malf.mdb (sample
// malfunction descriptions). Existing files are replaced.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "SampleDatabases.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (const char* name : {"sortie.mdb", "kwill-malf.mdb"})
            std::filesystem::remove(folder / name);
        kettleby::schema::CreateSortieDatabase((folder / "sortie.mdb").string(), true);
        kettleby::schema::CreateMalfunctionDatabase((folder / "kwill-malf.mdb").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

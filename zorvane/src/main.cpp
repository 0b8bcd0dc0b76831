// Zorvane, the chart georeferencing editor.
#include "ZorvaneApp.h"

int main(int argc, char** argv)
{
    return zorvane::RunEditor(argc, argv);
}

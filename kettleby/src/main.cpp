// Kettleby, the sortie database editor.
#include "KettlebyApp.h"

int main(int argc, char** argv)
{
    return kettleby::RunKettleby(argc, argv);
}

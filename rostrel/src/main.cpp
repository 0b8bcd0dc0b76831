// Rostrel, the training-records client.
#include "RostrelApp.h"

int main(int argc, char** argv)
{
    return rostrel::RunRostrel(argc, argv);
}

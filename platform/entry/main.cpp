// The program's entry point: hands the command line to the game's shell.
#include "core/main.h"

int main(int argc, char** argv)
{
    return mainEntry(argc, argv);
}

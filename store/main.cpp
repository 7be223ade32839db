/*
 * Hands the command line to runBrewlio and returns what it returns.
 */
#include "store/app.h"

int main(int argc, char **argv)
{
    return runBrewlio(argc, argv);
}

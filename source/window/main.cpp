/*
 * Hands the arguments to runBrisanel and returns its exit code.
 */
#include "brisanelstartup.h"

int main(int argc, char *argv[])
{
    return runBrisanel(argc, argv);
}

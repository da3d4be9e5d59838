/*
 * Hands the command line to RunKeyflow and returns its result as the exit code.
 */
#include "keyflowmain.h"

int main(int argc, char** argv)
{
    return keyflow::RunKeyflow(argc, argv);
}

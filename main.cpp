// The program's main function, which only calls the entry.
#include "keyflowmain.h"

int main(int argc, char** argv)
{
    return keyflow::RunKeyflow(argc, argv);
}

#include <cstdio>
#include <fstream>
#include <string>
int main(int, char** argv)
{
    std::ofstream(std::string(argv[1]) + "/start.wav");
    std::ofstream(std::string(argv[1]) + "/notify.wav");
    return 0;
}

// Roomlock: the program.
#include <cstdio>

#include "engine/platform/Engine.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("Roomlock\n");
    return 0;
}

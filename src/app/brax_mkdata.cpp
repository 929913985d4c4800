// brax-mkdata DIR: writes the game's eighteen picture and coordinate files.

#include <cstdio>
#include <exception>

#include "mkdata/data_files.hpp"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: brax-mkdata DIR\n");
    return 1;
  }
  try {
    brax::WriteDataFiles(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brax-mkdata: %s\n", e.what());
    return 1;
  }
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// exec-stamp PROGRAM [ARGUMENT]...: starts PROGRAM in this very process,
// handing it the monotonic clock's reading of the moment just before the
// exec, so that the program can time its start-up from exec itself. With
// KINETICS_BENCH_PRELOAD set, PROGRAM gets that library preloaded, and this
// launcher does not.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: exec-stamp PROGRAM [ARGUMENT]...\n", stderr);
    return 2;
  }
  if (const char* preload = std::getenv("KINETICS_BENCH_PRELOAD")) {
    setenv("LD_PRELOAD", preload, 1);
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string stamp =
      std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  setenv("KINETICS_BENCH_EXEC_NS", stamp.c_str(), 1);
  execvp(argv[1], argv + 1);
  std::perror("exec-stamp");
  return 127;
}

#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_check.h"

namespace rfid::fuzz {

void invariantBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace rfid::fuzz

/*
 * On glibc, asks malloc to return free heap memory; elsewhere does nothing.
 */
#include "FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace framework {

void giveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace framework

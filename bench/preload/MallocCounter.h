#pragma once
// The C allocator's counter (MallocCounter.c), for a program linked with it: every malloc,
// calloc, realloc and aligned allocation of the process, whoever makes it.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Allocations made since the program started.
long hh_malloc_count(void);
// Those made by the calling thread.
long hh_malloc_count_this_thread(void);
// Allocations called straight from code in [lo, hi) are counted apart from now on (and still in
// the total): a GL driver's own, say. False when no more ranges fit.
int hh_malloc_set_aside_callers(uintptr_t lo, uintptr_t hi);
long hh_malloc_count_set_aside(void);
// On: a backtrace of every allocation from now on goes to standard error.
void hh_malloc_trace(int on);

#ifdef __cplusplus
}
#endif

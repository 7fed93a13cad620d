// Counts every allocation a process makes at the C allocator, loaded from outside with
// LD_PRELOAD: malloc, calloc, realloc, reallocarray and the aligned forms (posix_memalign,
// aligned_alloc, memalign, valloc, pvalloc), whoever calls them (operator new, Bullet's aligned
// allocator, SDL, the driver). At exit the count is written to the file $HH_MALLOC_COUNT names
// (standard error without it) as one line: "allocations N". bench/frame_allocations.sh turns two
// runs' counts into allocations per frame. HH_MALLOC_TRACE_FROM=N writes a backtrace of every
// allocation after the Nth to standard error (addresses; addr2line names them).
// bench_frame_allocations links it instead, and reads the count frame by frame (MallocCounter.h).
#define _GNU_SOURCE
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "bench/preload/MallocCounter.h"

// glibc's own allocator under its public names: what every call below ends in.
extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void* __libc_valloc(size_t);
extern void* __libc_pvalloc(size_t);

static atomic_long g_allocations;
// Allocations called straight from code in the ranges set aside (a GL driver's), counted apart.
static atomic_long g_setAside;
#define SET_ASIDE_RANGES 16
static uintptr_t g_rangeLo[SET_ASIDE_RANGES], g_rangeHi[SET_ASIDE_RANGES];
static atomic_int g_ranges;
static atomic_long g_traceFrom = -1; // -1: no tracing
static __thread int t_inTrace;
static __thread long t_allocations;

long hh_malloc_count(void) { return atomic_load_explicit(&g_allocations, memory_order_relaxed); }

long hh_malloc_count_this_thread(void) { return t_allocations; }

void hh_malloc_trace(int on) { atomic_store(&g_traceFrom, on ? 0 : -1); }

long hh_malloc_count_set_aside(void) { return atomic_load_explicit(&g_setAside, memory_order_relaxed); }

int hh_malloc_set_aside_callers(uintptr_t lo, uintptr_t hi) {
    int n = atomic_load(&g_ranges);
    if (n >= SET_ASIDE_RANGES) return 0;
    g_rangeLo[n] = lo;
    g_rangeHi[n] = hi;
    atomic_store(&g_ranges, n + 1);
    return 1;
}

// caller: the return address of the allocation call, the code that asked.
static void Count(void* caller) {
    long n = atomic_fetch_add_explicit(&g_allocations, 1, memory_order_relaxed);
    ++t_allocations;
    const int ranges = atomic_load_explicit(&g_ranges, memory_order_acquire);
    for (int i = 0; i < ranges; ++i)
        if ((uintptr_t)caller >= g_rangeLo[i] && (uintptr_t)caller < g_rangeHi[i]) {
            atomic_fetch_add_explicit(&g_setAside, 1, memory_order_relaxed);
            return;
        }
    long from = atomic_load_explicit(&g_traceFrom, memory_order_relaxed);
    if (from < 0 || n < from || t_inTrace) return;
    // backtrace() may allocate the first time (it loads the unwinder): not traced again.
    t_inTrace = 1;
    void* frames[32];
    int depth = backtrace(frames, 32);
    static const char line[] = "--- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, depth, 2);
    t_inTrace = 0;
}

__attribute__((constructor)) static void ReadTraceFrom(void) {
    const char* from = getenv("HH_MALLOC_TRACE_FROM");
    if (from && *from) g_traceFrom = strtol(from, NULL, 10);
}

void* malloc(size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    // A realloc that only frees (size 0) makes nothing; every other one may move the block.
    if (size != 0 || p == NULL) Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

void* reallocarray(void* p, size_t n, size_t size) {
    if (size != 0 && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    if (size * n != 0 || p == NULL) Count(__builtin_return_address(0));
    return __libc_realloc(p, n * size);
}

int posix_memalign(void** out, size_t align, size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Count(__builtin_return_address(0));
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* aligned_alloc(size_t align, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(align, size);
}

void* memalign(size_t align, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(align, size);
}

void* valloc(size_t size) {
    Count(__builtin_return_address(0));
    return __libc_valloc(size);
}

void* pvalloc(size_t size) {
    Count(__builtin_return_address(0));
    return __libc_pvalloc(size);
}

__attribute__((destructor)) static void Report(void) {
    char line[64];
    int n = snprintf(line, sizeof line, "allocations %ld\n", atomic_load(&g_allocations));
    // Only when asked: a program linked with the counter reads it itself.
    const char* path = getenv("HH_MALLOC_COUNT");
    if (!path || !*path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!write(fd, line, (size_t)n);
    close(fd);
}

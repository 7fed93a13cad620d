// Counts every allocation a process makes at the C allocator, loaded from outside with
// LD_PRELOAD: malloc, calloc, realloc, reallocarray and the aligned forms (posix_memalign,
// aligned_alloc, memalign, valloc, pvalloc), whoever calls them (operator new, Bullet's aligned
// allocator, SDL, the driver).
//
// Told by the environment (each value checked; a bad one stops the program with a message):
//   HH_MALLOC_COUNT=FILE   where the count goes (standard error without it), one line.
//   HH_MALLOC_FRAMES=A..B  count only frames A+1 to B of the run: from the end of frame A to the
//                          end of frame B, as the engine marks them (hh_frame_end, below), so
//                          the program's start, the frames before and its end are left out. The
//                          line reads "frames A..B allocations N" when frame B ended, or "frames
//                          A..B not reached: the run ended after F frames". Without it, the
//                          whole run's "allocations N" at exit.
//   HH_MALLOC_TRACE=1      with HH_MALLOC_FRAMES: a backtrace of every counted allocation to
//                          standard error, each frame's under "=== frame F (counted)"
//                          (attribute.py names them).
//   HH_MALLOC_TRACE_FROM=N a backtrace of every allocation after the Nth of the run.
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

// The frames counted (HH_MALLOC_FRAMES): 0 when the whole run is.
static unsigned long long g_fromFrame, g_toFrame;
static int g_traceFrames;
static long g_countAtFrom = -1; // the count when frame A ended; -1 before
static long g_counted = -1;     // the frames' allocations once frame B ended; -1 before
static unsigned long long g_lastFrame;

static void Say(const char* text) { (void)!write(2, text, strlen(text)); }

// A refused setting ends the program before it runs: a count of other frames than asked, or of
// none, would read as a figure.
static void Refuse(const char* name, const char* value, const char* want) {
    Say("malloc counter: ");
    Say(name);
    Say("=\"");
    Say(value);
    Say("\" refused: ");
    Say(want);
    Say("\n");
    _exit(2);
}

// A whole number of at most 12 digits, nothing before or after it; the end of the digits in *end.
static int ReadWhole(const char* text, unsigned long long* out, const char** end) {
    unsigned long long n = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        if (digits == 12) return 0;
        n = n * 10 + (unsigned)(*text - '0');
    }
    if (digits == 0) return 0;
    *out = n;
    *end = text;
    return 1;
}

__attribute__((constructor)) static void ReadSettings(void) {
    const char* from = getenv("HH_MALLOC_TRACE_FROM");
    if (from && *from) {
        unsigned long long n;
        const char* end;
        if (!ReadWhole(from, &n, &end) || *end) Refuse("HH_MALLOC_TRACE_FROM", from, "a whole number of allocations");
        g_traceFrom = (long)n;
    }
    const char* frames = getenv("HH_MALLOC_FRAMES");
    if (frames) {
        const char* end;
        static const char want[] = "frames A..B, whole numbers with 1 <= A < B";
        if (!ReadWhole(frames, &g_fromFrame, &end) || strncmp(end, "..", 2) != 0 ||
            !ReadWhole(end + 2, &g_toFrame, &end) || *end || g_fromFrame < 1 || g_toFrame <= g_fromFrame)
            Refuse("HH_MALLOC_FRAMES", frames, want);
    }
    const char* trace = getenv("HH_MALLOC_TRACE");
    if (trace) {
        if (strcmp(trace, "0") != 0 && strcmp(trace, "1") != 0) Refuse("HH_MALLOC_TRACE", trace, "1 or 0");
        if (trace[0] == '1' && !frames) Refuse("HH_MALLOC_TRACE", trace, "it traces the frames HH_MALLOC_FRAMES names");
        g_traceFrames = trace[0] == '1';
    }
    if (g_traceFrom >= 0 || g_traceFrames) {
        // The first backtrace loads the unwinder, which allocates: done here, before anything
        // is counted, so a traced count is the same as an untraced one.
        void* frame[1];
        t_inTrace = 1;
        (void)backtrace(frame, 1);
        t_inTrace = 0;
    }
}

static void FrameLine(unsigned long long frame) {
    char line[64];
    int n = snprintf(line, sizeof line, "=== frame %llu (counted)\n", frame);
    (void)!write(2, line, (size_t)n);
}

// The engine's end-of-frame mark (a weak reference there, this definition when preloaded):
// framesRun frames have run. Called on the frame loop's thread.
void hh_frame_end(unsigned long long framesRun) {
    g_lastFrame = framesRun;
    if (!g_toFrame) return;
    if (framesRun == g_fromFrame && g_countAtFrom < 0) {
        g_countAtFrom = hh_malloc_count();
        if (g_traceFrames) {
            FrameLine(framesRun + 1);
            atomic_store(&g_traceFrom, g_countAtFrom);
        }
    } else if (g_countAtFrom >= 0 && g_counted < 0) {
        if (framesRun == g_toFrame) {
            g_counted = hh_malloc_count() - g_countAtFrom;
            if (g_traceFrames) atomic_store(&g_traceFrom, -1);
        } else if (g_traceFrames) {
            FrameLine(framesRun + 1);
        }
    }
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
    char line[128];
    int n;
    if (!g_toFrame)
        n = snprintf(line, sizeof line, "allocations %ld\n", atomic_load(&g_allocations));
    else if (g_counted >= 0)
        n = snprintf(line, sizeof line, "frames %llu..%llu allocations %ld\n", g_fromFrame, g_toFrame, g_counted);
    else
        n = snprintf(line, sizeof line, "frames %llu..%llu not reached: the run ended after %llu frames\n",
                     g_fromFrame, g_toFrame, g_lastFrame);
    const char* path = getenv("HH_MALLOC_COUNT");
    if (g_toFrame && !g_lastFrame) {
        // No frame loop ran here: a program the game started (it inherits the preload) must not
        // overwrite the game's count; a game built without the mark is told so.
        Say("malloc counter: no frame ended in this process, nothing counted\n");
        return;
    }
    if (!path || !*path) {
        // A program linked with the counter reads the count itself; one told which frames to
        // count is told their count.
        if (g_toFrame) (void)!write(2, line, (size_t)n);
        return;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!write(fd, line, (size_t)n);
    close(fd);
}

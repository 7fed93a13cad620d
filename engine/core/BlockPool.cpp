#include "engine/core/BlockPool.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Each block starts 16 bytes after its header, so blocks keep a 16-byte alignment.
constexpr size_t HEADER = 16;
constexpr size_t CHUNK = 64 * 1024;
constexpr uint32_t MAGIC = 0x706f6f6cu;
constexpr size_t SMALL_STEP = 16, SMALL_MAX = 256, LARGEST = 16 * 1024;
constexpr int SMALL_CLASSES = static_cast<int>(SMALL_MAX / SMALL_STEP);
constexpr uint32_t LARGE_CLASS = 0xffffffffu;

struct Header {
    uint32_t magic;
    uint32_t sizeClass; // LARGE_CLASS: from the C allocator, `raw` is what to free
    void* raw;
};
static_assert(sizeof(Header) <= HEADER);

int ClassOf(size_t size) {
    if (size <= SMALL_MAX) return size == 0 ? 0 : static_cast<int>((size - 1) / SMALL_STEP);
    int c = SMALL_CLASSES;
    for (size_t cap = 512; cap < size; cap *= 2) ++c;
    return c;
}

size_t ClassSize(int c) {
    return c < SMALL_CLASSES ? (static_cast<size_t>(c) + 1) * SMALL_STEP : size_t(512) << (c - SMALL_CLASSES);
}

} // namespace

BlockPool::BlockPool(const char* name, int spareChunks) : _name(name) {
    for (int i = 0; i < spareChunks; ++i) {
        auto* chunk = static_cast<FreeBlock*>(std::aligned_alloc(HEADER, CHUNK));
        if (!chunk) break;
        chunk->next = _spare;
        _spare = chunk;
    }
}

BlockPool::~BlockPool() {
    for (FreeBlock* chunk : {_chunks, _spare})
        while (chunk) {
            FreeBlock* next = chunk->next;
            std::free(chunk);
            chunk = next;
        }
}

// A fresh block of class c (its header's place first), from the newest chunk or a new one.
char* BlockPool::Carve(int c) {
    const size_t need = HEADER + ClassSize(c);
    if (_left < need) {
        // What is left of the old chunk is too small for this class; it stays unused. A chunk's
        // first 16 bytes link it to the others.
        char* chunk;
        if (_spare) {
            chunk = reinterpret_cast<char*>(_spare);
            _spare = _spare->next;
        } else if (!(chunk = static_cast<char*>(std::aligned_alloc(HEADER, CHUNK)))) {
            return nullptr;
        }
        reinterpret_cast<FreeBlock*>(chunk)->next = _chunks;
        _chunks = reinterpret_cast<FreeBlock*>(chunk);
        _bump = chunk + HEADER;
        _left = CHUNK - HEADER;
        ++_stats.chunks;
    }
    char* at = _bump;
    _bump += need;
    _left -= need;
    return at;
}

BlockPool::Stats BlockPool::Read() {
    std::lock_guard<std::mutex> hold(_lock);
    return _stats;
}

void* BlockPool::Allocate(size_t size, size_t alignment) {
    const size_t align = alignment > 0 ? alignment : HEADER;
    if (size <= LARGEST && align <= HEADER) {
        const int c = ClassOf(size);
        std::lock_guard<std::mutex> hold(_lock);
        char* at;
        if (FreeBlock* block = _free[static_cast<size_t>(c)]) {
            _free[static_cast<size_t>(c)] = block->next;
            at = reinterpret_cast<char*>(block) - HEADER;
        } else if (!(at = Carve(c))) {
            return nullptr;
        }
        *reinterpret_cast<Header*>(at) = Header{MAGIC, static_cast<uint32_t>(c), nullptr};
        ++_stats.blocksInUse;
        ++_stats.allocations;
        return at + HEADER;
    }
    // A large block, or an alignment over 16: header and block inside one allocation of the C
    // allocator, the block at the alignment asked.
    const size_t blockAlign = align < HEADER ? HEADER : align;
    char* raw = static_cast<char*>(std::malloc(size + HEADER + blockAlign));
    if (!raw) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw) + HEADER;
    char* block = reinterpret_cast<char*>((start + blockAlign - 1) & ~(uintptr_t(blockAlign) - 1));
    *reinterpret_cast<Header*>(block - HEADER) = Header{MAGIC, LARGE_CLASS, raw};
    std::lock_guard<std::mutex> hold(_lock);
    ++_stats.large;
    ++_stats.allocations;
    return block;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    char* at = static_cast<char*>(block) - HEADER;
    const Header header = *reinterpret_cast<Header*>(at);
    if (header.magic != MAGIC || (header.sizeClass >= CLASSES && header.sizeClass != LARGE_CLASS)) {
        std::fprintf(stderr, "%s: a block the pool never made was freed\n", _name);
        std::abort();
    }
    reinterpret_cast<Header*>(at)->magic = 0; // a second free of the block is caught
    if (header.sizeClass == LARGE_CLASS) {
        std::free(header.raw);
        return;
    }
    std::lock_guard<std::mutex> hold(_lock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _free[header.sizeClass];
    _free[header.sizeClass] = freed;
    --_stats.blocksInUse;
}

} // namespace engine

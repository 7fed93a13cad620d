#pragma once
// Free lists of blocks by size class, carved from 64 KiB chunks: a freed block goes back on its
// list instead of to the C allocator, so a program whose working set of small objects keeps being
// made and freed (Bullet's tree nodes and pairs, the frames of sequences) takes nothing more from
// the system once that set is carved. Blocks of up to 16 KiB at alignments up to 16 bytes are
// pooled; larger ones, or wider alignments, come from the C allocator one at a time (they are
// the rare ones). A pool keeps what it has carved for as long as it lives.
//
// A block carries a small header, so Free knows its class and catches a block it never made
// (or one freed twice) by aborting: freeing it anywhere else would corrupt the heap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

namespace engine {

class BlockPool {
public:
    struct Stats {
        uint64_t chunks = 0;      // 64 KiB chunks taken from the C allocator
        uint64_t large = 0;       // blocks over the largest class, each from the C allocator
        uint64_t blocksInUse = 0; // pooled blocks handed out and not yet freed
        uint64_t allocations = 0; // every block asked for, pooled or large
    };

    // name: said in the message of a bad free. spareChunks: chunks taken from the C allocator
    // now and kept for later, so that a working set a little larger than any before it (a
    // busier moment of play) is carved without reaching the C allocator.
    explicit BlockPool(const char* name, int spareChunks = 0);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Chunks go back to the C allocator only with the pool: pools of static lifetime are never
    // destroyed (objects of static lifetime may free their blocks after the pool's end).
    ~BlockPool();

    // A block of size bytes at alignment (a power of two; 0 for 16); null when out of memory.
    void* Allocate(size_t size, size_t alignment = 0);
    void Free(void* block);
    Stats Read();

    // A standard allocator over a pool, for the containers and shared objects (allocate_shared)
    // that should take their blocks from it.
    template <class T>
    struct Allocator {
        using value_type = T;
        BlockPool* pool;
        explicit Allocator(BlockPool& p) : pool(&p) {}
        template <class U>
        Allocator(const Allocator<U>& other) : pool(other.pool) {}
        T* allocate(size_t n) {
            // NOLINTNEXTLINE(bugprone-sizeof-expression): a list of pointers takes room for pointers
            void* block = pool->Allocate(n * sizeof(T), alignof(T));
            if (!block) throw std::bad_alloc();
            return static_cast<T*>(block);
        }
        void deallocate(T* block, size_t) { pool->Free(block); }
        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return pool == other.pool;
        }
    };

    // A hash table whose entries come from a pool: the standard table's hashing and growth, so
    // walks over it keep the order the standard one would have.
    template <class Key, class T>
    class Map : public std::unordered_map<Key, T, std::hash<Key>, std::equal_to<Key>,
                                          Allocator<std::pair<const Key, T>>> {
    public:
        explicit Map(BlockPool& pool)
            : std::unordered_map<Key, T, std::hash<Key>, std::equal_to<Key>, Allocator<std::pair<const Key, T>>>(
                  Allocator<std::pair<const Key, T>>(pool)) {}
    };

private:
    static constexpr int CLASSES = 16 + 6; // 16 to 256 bytes by 16, then 512 ... 16 KiB
    struct FreeBlock {
        FreeBlock* next;
    };
    char* Carve(int sizeClass);

    const char* _name;
    std::mutex _lock;
    std::array<FreeBlock*, CLASSES> _free{};
    FreeBlock* _chunks = nullptr; // every chunk, to give back with the pool
    FreeBlock* _spare = nullptr;  // chunks taken ahead and not carved yet
    char* _bump = nullptr;        // the rest of the newest chunk
    size_t _left = 0;
    Stats _stats;
};

} // namespace engine

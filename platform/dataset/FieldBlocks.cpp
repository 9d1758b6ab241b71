#include "platform/dataset/FieldBlocks.h"

#include <new>

namespace {

// Enough for the fields of a few wide data sets; a block beyond it goes back to the allocator.
constexpr int keptBlocks = 128;

// Each thread keeps its own blocks, without a lock. Trivially destructible, so that it stays usable to the
// thread's very end: fields freed after the release below (statics at exit) go to the allocator.
struct KeptBlocks {
    void *blocks[keptBlocks];
    int count;
    bool released;
};
thread_local KeptBlocks kept;

// Gives the kept blocks back when the thread ends.
struct Release {
    bool armed = false;
    ~Release()
    {
        while (kept.count > 0)
            ::operator delete(kept.blocks[--kept.count]);
        kept.released = true;
    }
};
thread_local Release release;

} // namespace

void *takeFieldBlock(std::size_t Size)
{
    return kept.count > 0 ? kept.blocks[--kept.count] : ::operator new(Size);
}

void giveFieldBlock(void *Block)
{
    if (kept.released || kept.count == keptBlocks) {
        ::operator delete(Block);
        return;
    }
    release.armed = true; // made, and so released at the thread's end, once a block is kept
    kept.blocks[kept.count++] = Block;
}

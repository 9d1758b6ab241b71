#pragma once

#include <cstddef>

// Memory for field objects of the common size. A data set makes a field per column at every open and frees them all
// at close (a short read by key: twenty at a time), more of one size than the allocator keeps at hand, so that each
// block went the allocator's slow way; freed blocks wait here for the next open instead.
// A block of Size bytes: a kept one, else a new one. Every block taken and given must be of that one size.
void *takeFieldBlock(std::size_t Size);
void giveFieldBlock(void *Block);

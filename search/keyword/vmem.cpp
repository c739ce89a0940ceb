/*
 * Hands out memory by handle from a pool that may be smaller than everything allocated, moving the
 * least recently used objects to a swap file and back. VM_alloc gets room through rmalloc, which
 * compacts, grows the pool or pages out; VM_deref brings an object back and returns its current
 * address. That address holds only until a later call moves or evicts the object, unless it is
 * pinned. All state sits in one global State that has no lock, so calls must come from one thread
 * at a time.
 */
#include "search/keyword/vmem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "search/keyword/kw_message.h"
#include "search/keyword/vm_swap_file.h"

namespace vm_detail {
// Goes up when a compaction, page-out, drop or VM_end may have made addresses from VM_deref stale,
// so the holder of one can tell that it must ask again. VM_free does not raise it.
unsigned long g_moves = 0;
}

namespace {

constexpr long kGranule = 8000;
constexpr unsigned kMaxFreePiece = 16384;
constexpr int kCompactFactor = 2;
constexpr int kTables = 256;
constexpr int kPerTable = 256;
constexpr unsigned kCopyChunk = 2048;
// A page-out writes at most this many objects new to the swap file at once.
constexpr int kWriteRun = 3;

// An ordinary object is MT_MEMORY or MT_DISK, never both. MT_DIRTY means that the pool copy is
// newer than the disk copy or is the only one. MT_SMALL and MT_DROPPED stand alone, which is why
// they are tested with ==.
enum : uint8_t {
    MT_FREE = 0,
    MT_SMALL = 1,
    MT_MEMORY = 2,
    MT_DISK = 4,
    MT_DIRTY = 8,
    MT_DISCARD = 32, // may be dropped instead of written
    MT_DROPPED = 64, // dropped: no contents anywhere
};

struct Descriptor {
    uint8_t flags = MT_FREE;
    uint16_t pins = 0;
    VMHANDLE newer = 0;
    VMHANDLE older = 0; // in a free descriptor: the next free one
    uint16_t size = 0;
    uint8_t* addr = nullptr;
    // Offset in the swap file, or -1 for none. It stays set after a page-in, so an unchanged
    // object can leave memory again without a write.
    long long disk = -1;
    uint8_t small[kVmSmallObject] = {};
};

struct PoolBlock {
    std::unique_ptr<uint8_t[]> raw;
    long size = 0; // including the 8-byte header that keeps bodies apart
    uint8_t* body() const { return raw.get() + 8; }
    uint8_t* end() const { return raw.get() + size; }
};

struct State {
    std::vector<PoolBlock> pool;
    long poolTotal = 0;
    // Zero means that the pool may grow without limit.
    long poolLimit = 0;
    std::map<uint8_t*, uint32_t> freeList; // address -> size, merged when adjacent
    long freeBytes = 0;

    SwapFile swap;
    long long swapEnd = 0;
    long long swapFree = 0;
    std::map<long long, long long> extents; // free extents of the swap file
    long long swapLimit = -1;

    // Ends of the age list. Between calls it links exactly the ordinary objects that are in memory
    // and have no pins.
    VMHANDLE oldest = 0, newest = 0;
    VMHANDLE freeHead = 0;
    std::unique_ptr<Descriptor[]> tables[kTables];
    bool atexitDone = false;
    std::string folderSetting;
    VmStats stats;
};

State g_state;
inline State& S() {
    return g_state;
}

void VM_error(const char* where, const char* what) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "\nVM system error - %s, %s\n", where, what);
    kw_show_error(buf);
}

uint32_t Round8(uint32_t n) {
    return (n + 7u) & ~7u;
}

Descriptor* Lookup(VMHANDLE h) {
    if (h == 0)
        return nullptr;
    auto& t = S().tables[h >> 8];
    if (!t)
        return nullptr;
    Descriptor* d = &t[h & 0xFF];
    return d->flags == MT_FREE ? nullptr : d;
}

Descriptor& D(VMHANDLE h) {
    return S().tables[h >> 8][h & 0xFF];
}

// ---- pool ----

void dfree(uint8_t* p, uint32_t size) {
    State& s = S();
    // Has to round as rmalloc did: a 15-byte object gives back 16 bytes. Joining the piece with
    // both neighbours keeps the rule that no two free pieces touch.
    size = Round8(size);
    s.freeBytes += size;
    auto next = s.freeList.lower_bound(p);
    if (next != s.freeList.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == p) {
            prev->second += size;
            if (next != s.freeList.end() && prev->first + prev->second == next->first) {
                prev->second += next->second;
                s.freeList.erase(next);
            }
            return;
        }
    }
    if (next != s.freeList.end() && p + size == next->first) {
        size += next->second;
        s.freeList.erase(next);
    }
    s.freeList.emplace(p, size);
}

void add_pool_block(std::unique_ptr<uint8_t[]> raw, long size) {
    State& s = S();
    s.pool.push_back(PoolBlock{std::move(raw), size});
    s.poolTotal += size;
    uint8_t* p = s.pool.back().body();
    // The first 8 bytes stay out of the free list, so pieces of neighbouring blocks cannot merge.
    // Within the block dfree joins the pieces again: a block of 64000 bytes ends up as one piece
    // of 63992.
    long left = size - 8;
    while (left > 0) {
        uint32_t piece = static_cast<uint32_t>(std::min<long>(left, kMaxFreePiece)) & ~7u;
        if (piece == 0)
            break;
        dfree(p, piece);
        p += piece;
        left -= piece;
    }
}

bool grow_pool(uint32_t n) {
    State& s = S();
    // Rounds up to whole granules with the 8-byte header included: 7992 bytes fit a block of 8000,
    // while 8000 bytes take one of 16000.
    long size = ((static_cast<long>(n) + 8 - 1) / kGranule + 1) * kGranule;
    if (s.poolLimit && s.poolTotal + size > s.poolLimit)
        return false;
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[size]());
    if (!raw)
        return false;
    add_pool_block(std::move(raw), size);
    return true;
}

void lru_unlink(VMHANDLE h) {
    State& s = S();
    Descriptor& d = D(h);
    if (d.newer)
        D(d.newer).older = d.older;
    else
        s.newest = d.older;
    if (d.older)
        D(d.older).newer = d.newer;
    else
        s.oldest = d.newer;
    d.newer = d.older = 0;
}

void lru_push(VMHANDLE h) {
    State& s = S();
    Descriptor& d = D(h);
    d.newer = 0;
    d.older = s.newest;
    if (s.newest)
        D(s.newest).newer = h;
    s.newest = h;
    if (!s.oldest)
        s.oldest = h;
}

void lru_push_oldest(VMHANDLE h) {
    State& s = S();
    Descriptor& d = D(h);
    d.older = 0;
    d.newer = s.oldest;
    if (s.oldest)
        D(s.oldest).older = h;
    s.oldest = h;
    if (!s.newest)
        s.newest = h;
}

template <class F> void ForEachLive(F f) {
    State& s = S();
    // Stopping at the first absent table is enough, since new_handle fills the tables in order and
    // VM_end drops them all together.
    for (int t = 0; t < kTables && s.tables[t]; ++t)
        for (int i = 0; i < kPerTable; ++i) {
            VMHANDLE h = static_cast<VMHANDLE>((t << 8) | i);
            if (h && s.tables[t][i].flags != MT_FREE)
                f(h, s.tables[t][i]);
        }
}

// Slides every unfrozen object of each pool block down to the block's start.
void compact_memory() {
    // Space is joined only within a block, so a large request can still find no piece afterwards.
    // freeBytes stays as it is, because free bytes only change place.
    State& s = S();
    ++s.stats.compactions;
    ++vm_detail::g_moves;
    std::vector<Descriptor*> objects;
    ForEachLive([&](VMHANDLE, Descriptor& d) {
        if (d.flags & MT_MEMORY)
            objects.push_back(&d);
    });
    std::sort(objects.begin(), objects.end(), [](auto* a, auto* b) { return a->addr < b->addr; });
    s.freeList.clear();
    std::vector<PoolBlock*> blocks;
    for (PoolBlock& b : s.pool)
        blocks.push_back(&b);
    std::sort(blocks.begin(), blocks.end(), [](auto* a, auto* b) { return a->body() < b->body(); });
    size_t k = 0;
    for (PoolBlock* bp : blocks) {
        PoolBlock& b = *bp;
        uint8_t* cursor = b.body();
        for (; k < objects.size() && objects[k]->addr < b.end(); ++k) {
            Descriptor& d = *objects[k];
            uint32_t n = Round8(d.size);
            // A pinned object stays and splits the free space. With a 1000-byte object at offset
            // 2000 of the body and a pinned one of 1000 at 5000, the first moves to 0, the range
            // from 1000 to 5000 becomes free and the cursor goes on at 6000.
            if (d.pins) {
                if (d.addr > cursor)
                    s.freeList.emplace(cursor, static_cast<uint32_t>(d.addr - cursor));
                cursor = d.addr + n;
            } else {
                if (d.addr != cursor)
                    std::memmove(cursor, d.addr, n);
                d.addr = cursor;
                cursor += n;
            }
        }
        if (cursor < b.end())
            s.freeList.emplace(cursor, static_cast<uint32_t>(b.end() - cursor));
    }
}

// ---- swap file ----

// Writes pieces end to end from off in one transfer (short past the test limit).
bool SwapWrite(long long off, const OvPiece* pieces, int count, size_t* written) {
    // count may be at most kWriteRun, the length of cut. The limit shortens the transfer as a full
    // disk would: with a limit of 17000, a write of 5000 bytes at 15000 transfers at most 2000 and
    // returns false.
    State& s = S();
    size_t n = 0;
    for (int i = 0; i < count; ++i)
        n += pieces[i].size;
    size_t allowed = n;
    if (s.swapLimit >= 0)
        allowed =
            off >= s.swapLimit ? 0 : static_cast<size_t>(std::min<long long>(n, s.swapLimit - off));
    OvPiece cut[kWriteRun];
    int k = 0;
    for (size_t left = allowed; k < count && left > 0; ++k) {
        cut[k] = pieces[k];
        cut[k].size = static_cast<unsigned>(std::min<size_t>(cut[k].size, left));
        left -= cut[k].size;
    }
    size_t done = k ? s.swap.WritePieces(off, cut, k) : 0;
    if (written)
        *written = done;
    ++s.stats.swapWrites;
    return done == n;
}

bool SwapWrite(long long off, const void* data, size_t n, size_t* written) {
    OvPiece one{data, static_cast<unsigned>(n)};
    return SwapWrite(off, &one, 1, written);
}

void free_extent(long long size, long long off) {
    State& s = S();
    if (!s.swap.IsOpen() || off < 0 || size <= 0)
        return;
    s.swapFree += size;
    auto next = s.extents.lower_bound(off);
    if (next != s.extents.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == off) {
            prev->second += size;
            if (next != s.extents.end() && prev->first + prev->second == next->first) {
                prev->second += next->second;
                s.extents.erase(next);
            }
            return;
        }
    }
    if (next != s.extents.end() && off + size == next->first) {
        size += next->second;
        s.extents.erase(next);
    }
    s.extents.emplace(off, size);
}

// Packs the on-disk objects down to the front of the swap file, leaving one
// free extent behind them.
bool d_compact1() {
    State& s = S();
    long long start = s.swapEnd;
    // Objects in memory give up their disk copies to make more room. They have to become dirty
    // here, or a later page-out would skip the write and leave no copy anywhere.
    ForEachLive([&](VMHANDLE, Descriptor& d) {
        if ((d.flags & MT_MEMORY) && d.disk >= 0) {
            start = std::min(start, d.disk);
            d.disk = -1;
            d.flags |= MT_DIRTY;
        }
    });
    for (auto& e : s.extents)
        start = std::min(start, e.first);
    std::vector<Descriptor*> onDisk;
    ForEachLive([&](VMHANDLE, Descriptor& d) {
        if ((d.flags & MT_DISK) && d.disk >= start)
            onDisk.push_back(&d);
    });
    std::sort(onDisk.begin(), onDisk.end(), [](auto* a, auto* b) { return a->disk < b->disk; });
    uint8_t buf[kCopyChunk];
    bool ok = true;
    // Objects are taken in file order and copied downwards in rising chunks, so where source and
    // target overlap, only bytes already read are overwritten.
    for (Descriptor* d : onDisk) {
        if (d->disk != start) {
            for (unsigned done = 0; done < d->size; done += kCopyChunk) {
                unsigned n = std::min<unsigned>(kCopyChunk, d->size - done);
                if (s.swap.Read(d->disk + done, buf, n) != n) {
                    VM_error("d_compact1", "read");
                    ok = false;
                    break;
                }
                if (!SwapWrite(start + done, buf, n, nullptr)) {
                    VM_error("d_compact1", "write - possibly out of disk space.");
                    ok = false;
                    break;
                }
            }
            if (!ok)
                break;
            d->disk = start;
        }
        start += d->size;
    }
    if (!ok)
        return false;
    // All free space now lies behind the last object: with swapEnd at 20000 and 12000 live bytes
    // packed from 0, one extent of 8000 at 12000 remains.
    s.extents.clear();
    s.swapFree = s.swapEnd - start;
    if (s.swapFree > 0)
        s.extents.emplace(start, s.swapFree);
    return true;
}

// Chooses a place for `size` bytes in the swap file and writes the pieces
// there end to end; -1 when they could not be written.
long long disk_next(uint32_t size, const OvPiece* data, int count) {
    State& s = S();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (s.swapFree >= size) {
            auto best = s.extents.end();
            for (auto it = s.extents.begin(); it != s.extents.end(); ++it) {
                if (it->second == size) {
                    best = it;
                    break;
                }
                if (it->second > size && (best == s.extents.end() || it->second < best->second))
                    best = it;
            }
            if (best != s.extents.end()) {
                long long off = best->first, len = best->second;
                // The write comes before the change to the extents, so a failure leaves the record
                // of free space as it was.
                if (!SwapWrite(off, data, count, nullptr)) {
                    VM_error("disk_next", "write - possibly out of disk space.");
                    return -1;
                }
                s.extents.erase(best);
                if (len > size)
                    s.extents.emplace(off + size, len - size);
                s.swapFree -= size;
                return off;
            }
        }
        size_t written = 0;
        long long off = s.swapEnd;
        if (SwapWrite(off, data, count, &written)) {
            s.swapEnd += size;
            return off;
        }
        // A short write: keep what was written as free space, pack the file and try once more.
        s.swapEnd += static_cast<long long>(written);
        if (written)
            free_extent(static_cast<long long>(written), off);
        if (attempt == 1 || !d_compact1())
            break;
    }
    VM_error("disk_next", "write - possibly out of disk space.");
    return -1;
}

// The caller must have taken h off the age list already, or the gathering loop below could pick it
// a second time. On false the object is still in memory with its contents.
bool page_out(VMHANDLE h) {
    State& s = S();
    Descriptor& d = D(h);
    if (!(d.flags & MT_MEMORY)) {
        VM_error("page_out", "not MT_MEMORY");
        return false;
    }
    if (d.pins) {
        VM_error("page_out", "can't page out frozen memory");
        return false;
    }
    if (d.flags & MT_DISCARD) {
        ++s.stats.drops;
        ++vm_detail::g_moves;
        dfree(d.addr, d.size);
        d.addr = nullptr;
        if (d.disk >= 0)
            free_extent(d.size, d.disk);
        d.disk = -1;
        d.flags = MT_DROPPED;
        return true;
    }
    // A clean object needs no write. A dirty one that has a disk place is written over its old
    // copy, which fits because the size under a handle stays fixed.
    if (d.flags & MT_DIRTY) {
        if (d.disk < 0) {
            // The next oldest objects as new to the swap file go out in the
            // same write and stay in memory clean: they are the next to go,
            // and then go without a write of their own.
            OvPiece pieces[kWriteRun] = {{d.addr, d.size}};
            VMHANDLE run[kWriteRun] = {h};
            int count = 1;
            uint32_t total = d.size;
            for (VMHANDLE g = s.oldest; g && count < kWriteRun; g = D(g).newer) {
                const Descriptor& e = D(g);
                // The run ends at the first object that does not qualify instead of skipping it,
                // so only the very next ones to go are written early.
                if ((e.flags & (MT_MEMORY | MT_DIRTY | MT_DISCARD)) != (MT_MEMORY | MT_DIRTY) ||
                    e.disk >= 0 || e.pins)
                    break;
                pieces[count] = {e.addr, e.size};
                run[count++] = g;
                total += e.size;
            }
            long long off = disk_next(total, pieces, count);
            if (off < 0)
                return false;
            // The pieces lie one after another: three objects of 5000 bytes written at 0 get the
            // offsets 0, 5000 and 10000. Only the extra ones are marked clean here, as h gets its
            // new flags below.
            for (int i = 0; i < count; ++i) {
                Descriptor& e = D(run[i]);
                e.disk = off;
                off += e.size;
                if (i > 0)
                    e.flags &= static_cast<uint8_t>(~MT_DIRTY);
            }
        } else if (!SwapWrite(d.disk, d.addr, d.size, nullptr)) {
            VM_error("page_out", "write - possibly out of disk space.");
            return false;
        }
    }
    ++s.stats.pageOuts;
    ++vm_detail::g_moves;
    dfree(d.addr, d.size);
    d.addr = nullptr;
    d.flags = MT_DISK;
    return true;
}

// Pages out until objects of n bytes in total are gone or the list is empty. That does not promise
// one free piece of n bytes, so rmalloc searches again and may call this more than once.
bool swap_out(long n) {
    State& s = S();
    if (!s.swap.IsOpen() || !s.oldest)
        return false;
    while (n > 0 && s.oldest) {
        VMHANDLE h = s.oldest;
        long size = D(h).size;
        lru_unlink(h);
        if (!page_out(h)) {
            lru_push(h); // stays in memory, as the newest
            return false;
        }
        n -= size;
    }
    return true;
}

uint8_t* rmalloc(uint32_t size) {
    State& s = S();
    uint32_t n = Round8(std::max<uint32_t>(size, 8));
    // Set again after each page-out, as the newly freed bytes may make a compaction worthwhile. It
    // is off after compacting, so the loop does not compact twice in a row for nothing.
    bool mayCompact = true;
    for (;;) {
        auto best = s.freeList.end();
        for (auto it = s.freeList.begin(); it != s.freeList.end(); ++it) {
            if (it->second == n) {
                best = it;
                break;
            }
            if (it->second > n && (best == s.freeList.end() || it->second < best->second))
                best = it;
        }
        if (best == s.freeList.end()) {
            // Joining free space comes first, then more pool, and paging out last. For 5000 bytes,
            // 10008 free bytes lead to a compaction, while 10000 do not.
            if (mayCompact && static_cast<long>(n) * kCompactFactor < s.freeBytes) {
                compact_memory();
                mayCompact = false;
            } else if (grow_pool(n)) {
                mayCompact = false;
            } else if (!swap_out(static_cast<long>(n))) {
                return nullptr;
            } else {
                mayCompact = true;
            }
            continue;
        }
        uint8_t* p = best->first;
        uint32_t len = best->second;
        s.freeList.erase(best);
        if (len > n)
            s.freeList.emplace(p + n, len - n);
        s.freeBytes -= n;
        return p;
    }
}

bool page_in(VMHANDLE h) {
    State& s = S();
    if (!(D(h).flags & MT_DISK)) {
        VM_error("page_in", "not MT_DISK");
        return false;
    }
    if (!s.swap.IsOpen()) {
        VM_error("page_in", "no swap file");
        return false;
    }
    // This can page out other objects and pack the swap file, which changes disk offsets, so
    // d.disk may be read only afterwards.
    uint8_t* p = rmalloc(D(h).size);
    if (!p)
        return false;
    Descriptor& d = D(h);
    // An object never marked dirty has no disk place. Nothing is read for it, and its bytes are
    // whatever the pool piece held.
    if (d.disk >= 0 && s.swap.Read(d.disk, p, d.size) != d.size) {
        VM_error("page_in", "read");
        dfree(p, d.size);
        return false;
    }
    ++s.stats.pageIns;
    d.addr = p;
    // Back in memory and clean, with the disk copy kept. The object is not on the age list yet;
    // VM_deref puts it there unless it gets pinned.
    d.flags = MT_MEMORY;
    return true;
}

VMHANDLE new_handle() {
    State& s = S();
    if (!s.freeHead) {
        int t = 0;
        while (t < kTables && s.tables[t])
            ++t;
        if (t == kTables)
            return 0;
        s.tables[t].reset(new (std::nothrow) Descriptor[kPerTable]);
        if (!s.tables[t])
            return 0;
        // Handle 0 means none, so slot 0 of table 0 is never given out. Otherwise h >> 8 is the
        // table and the low byte the slot: 0x0102 is slot 2 of table 1.
        int first = t == 0 ? 1 : 0;
        for (int i = first; i < kPerTable; ++i)
            s.tables[t][i].older =
                i + 1 < kPerTable ? static_cast<VMHANDLE>((t << 8) | (i + 1)) : 0;
        s.freeHead = static_cast<VMHANDLE>((t << 8) | first);
    }
    VMHANDLE h = s.freeHead;
    s.freeHead = D(h).older;
    D(h).older = 0;
    ++s.stats.liveObjects;
    return h;
}

void free_handle(VMHANDLE h) {
    State& s = S();
    Descriptor& d = D(h);
    // The handle goes to the front of the free chain and is the next one given out, so a stale
    // copy of it may soon name another object.
    d = Descriptor{};
    d.older = s.freeHead;
    s.freeHead = h;
    --s.stats.liveObjects;
}

void reset_swap() {
    State& s = S();
    s.swap.Close();
    s.swapEnd = 0;
    s.swapFree = 0;
    s.extents.clear();
}

long Reserve(long ceiling) {
    State& s = S();
    // Takes the largest blocks that still fit: from an empty pool, a ceiling of 200000 gives three
    // of 64000 and one of 8000. A total above zero then becomes the limit, so grow_pool can add
    // nothing more.
    for (long count = 65536 / kGranule; count >= 1; --count) {
        while (s.poolTotal + count * kGranule < ceiling + 1) {
            std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[count * kGranule]());
            if (!raw)
                break;
            add_pool_block(std::move(raw), count * kGranule);
        }
    }
    s.poolLimit = s.poolTotal;
    return s.poolTotal;
}

} // namespace

int VM_init() {
    State& s = S();
    if (s.swap.IsOpen())
        return 0;
    if (!s.atexitDone) {
        s.atexitDone = true;
        std::atexit(VM_shutdown);
    }
    reset_swap();
    return MakeSwapFile(s.folderSetting, s.swap);
}

long VM_reserve(int flag) {
    return flag ? Reserve(kVmReserveCeiling) : 0;
}

long VM_reserve_at_most(long ceiling) {
    return Reserve(ceiling);
}

VMHANDLE VM_alloc(unsigned size, int zero) {
    State& s = S();
    if (size > kVmLargestObject)
        return 0;
    if (!s.swap.IsOpen() && VM_init() != 0)
        return 0;
    // The handle is taken before the memory. Its flags stay MT_FREE until the memory is there, so
    // a compaction inside rmalloc passes over it.
    VMHANDLE h = new_handle();
    if (!h)
        return 0;
    if (size <= kVmSmallObject) {
        Descriptor& d = D(h);
        d.flags = MT_SMALL;
        d.size = static_cast<uint16_t>(size);
        if (zero)
            std::memset(d.small, 0, sizeof d.small);
        return h;
    }
    uint8_t* p = rmalloc(size);
    if (!p) {
        free_handle(h);
        return 0;
    }
    Descriptor& d = D(h);
    d.flags = MT_MEMORY;
    d.addr = p;
    d.size = static_cast<uint16_t>(size);
    d.disk = -1;
    lru_push(h);
    // Without zero the object starts clean: unless the caller fills it through VM_deref with dirty
    // set, a page-out keeps none of its bytes.
    if (zero) {
        std::memset(p, 0, size);
        d.flags |= MT_DIRTY;
    }
    return h;
}

void* VM_deref(VMHANDLE h, int dirty, int freeze) {
    Descriptor* d = Lookup(h);
    if (!d)
        return nullptr;
    // Small objects live in the descriptor and never page out, so dirty is ignored; setting the
    // flag would break the tests for flags == MT_SMALL.
    if (d->flags == MT_SMALL) {
        if (freeze)
            ++d->pins;
        return d->small;
    }
    if (d->flags == MT_DROPPED)
        return nullptr;
    if (d->flags & MT_DISK) {
        if (!page_in(h))
            return nullptr;
    } else if (d->pins == 0) {
        // Taken off here and pushed again below, which makes it the newest; if this call pins it,
        // it stays off the list.
        lru_unlink(h);
    }
    Descriptor& e = D(h); // paging in may have moved nothing, but keep to the handle
    if (dirty)
        e.flags |= MT_DIRTY;
    if (freeze)
        ++e.pins;
    if (e.pins == 0)
        lru_push(h);
    return e.addr;
}

void VM_unfreeze(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    if (!d || d->pins == 0)
        return;
    if (--d->pins == 0 && (d->flags & MT_MEMORY))
        lru_push(h);
}

void VM_age(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    if (!d || d->flags == MT_SMALL || !(d->flags & MT_MEMORY) || d->pins)
        return;
    // Puts the object next in line for paging out, until another VM_deref makes it the newest
    // again.
    lru_unlink(h);
    lru_push_oldest(h);
}

VMHANDLE VM_realloc(VMHANDLE h, unsigned newSize) {
    // Brings the object into memory and, if unpinned, makes it the newest, so the allocation below
    // evicts it last. If it still has to go, the call returns 0 and the caller must copy the data
    // or read it again.
    if (!VM_deref(h, 0, 0))
        return 0;
    Descriptor* d = Lookup(h);
    if ((d->flags == MT_SMALL && newSize <= kVmSmallObject) ||
        ((d->flags & MT_MEMORY) && newSize == d->size))
        return h;
    VMHANDLE nh = VM_alloc(newSize, 0);
    if (!nh)
        return 0;
    uint8_t* np = static_cast<uint8_t*>(VM_deref(nh, 1, 0));
    Descriptor& old = D(h);
    if (old.flags != MT_SMALL && !(old.flags & MT_MEMORY)) {
        // The new allocation paged the old object out or dropped it: nothing
        // to copy from here. The old handle stays as it is.
        VM_free(nh);
        return 0;
    }
    Descriptor& fresh = D(nh);
    bool bothOrdinary = old.flags != MT_SMALL && fresh.flags != MT_SMALL;
    const uint8_t* op = old.flags == MT_SMALL ? old.small : old.addr;
    // If either side is small, kVmSmallObject bytes are copied: a small buffer is exactly that
    // long and an ordinary object is longer. Between ordinary objects, going from 5000 to 6000
    // copies 5000 bytes and leaves the last 1000 unset.
    size_t n = bothOrdinary ? std::min<unsigned>(newSize, old.size) : kVmSmallObject;
    std::memcpy(np, op, n);
    // The old handle ends here, pinned or not; its pins and discardable mark are not carried over.
    VM_free(h);
    return nh;
}

void VM_free(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    if (!d)
        return;
    if (d->flags != MT_SMALL) {
        // An object in memory can hold a disk place too, so both have to be given back.
        if (d->disk >= 0)
            free_extent(d->size, d->disk);
        if (d->flags & MT_MEMORY) {
            if (d->pins == 0)
                lru_unlink(h);
            dfree(d->addr, d->size);
        }
    }
    free_handle(h);
}

void VM_discardable(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    if (d && (d->flags & MT_MEMORY))
        d->flags |= MT_DISCARD;
}

BOOL VM_dropped(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    return d && d->flags == MT_DROPPED ? TRUE : FALSE;
}

unsigned VM_size(VMHANDLE h) {
    Descriptor* d = Lookup(h);
    return d ? d->size : 0;
}

void VM_end() {
    State& s = S();
    if (s.swap.IsOpen()) {
        if (!s.swap.CloseAndRemove())
            VM_error("VM_end", "unlink");
    }
    reset_swap();
    // Pool objects are returned before the tables go, since the descriptors hold their addresses.
    // The pool and its limit stay for the next VM_init; VM_shutdown gives them up too.
    ForEachLive([&](VMHANDLE, Descriptor& d) {
        if (d.flags & MT_MEMORY)
            dfree(d.addr, d.size);
    });
    for (auto& t : s.tables)
        t.reset();
    ++vm_detail::g_moves;
    s.oldest = s.newest = s.freeHead = 0;
    s.stats = VmStats{};
}

void VM_shutdown() {
    State& s = S();
    VM_end();
    s.freeList.clear();
    s.pool.clear();
    s.poolTotal = s.poolLimit = 0;
    s.freeBytes = 0;
    s.swapLimit = -1;
}

void VM_set_folder_setting(const std::string& windowsFolder) {
    // Takes effect at the next VM_init; a swap file that is already open stays where it is.
    S().folderSetting = windowsFolder;
}

std::string VM_swap_path() {
    return S().swap.IsOpen() ? S().swap.Path() : std::string();
}

void VM_remove_stale_swap_files() {
    RemoveStaleSwapFiles(S().folderSetting);
}

void VM_limit_swap_file(long long limit) {
    S().swapLimit = limit;
}

VmStats VM_stats() {
    State& s = S();
    // The pool and swap figures are added here because State keeps them outside stats, which
    // VM_end resets while the pool lives on.
    VmStats st = s.stats;
    st.poolTotal = s.poolTotal;
    st.poolLimit = s.poolLimit;
    st.freeBytes = s.freeBytes;
    st.swapEnd = s.swapEnd;
    return st;
}

/*
 * Links items into chains by hashing histories: an item's history, cut before its last review a
 * day or more after the one before, must equal a predecessor's whole history, and that review must
 * match the predecessor's own elapsed days and recall. Hashes only propose candidates; comparing
 * the fields decides. Each item takes at most one predecessor and one successor, so walking from
 * the items without a predecessor reaches each item once.
 */
#include "review/item_chains.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace FsrsFit {
namespace {

std::uint64_t mixed(std::uint64_t h, std::uint64_t x) {
    h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t reviewKey(double elapsedDays, bool recalled) {
    std::uint64_t bits;
    std::memcpy(&bits, &elapsedDays, sizeof bits);
    return bits * 2 + recalled;
}

} // namespace

std::vector<Chain> chainsOf(const std::vector<Item>& items) {
    const std::size_t n = items.size();
    // Hash of each item's whole history, and of its history up to its last review a day or more
    // after the one before (where its predecessor's history ends).
    std::vector<std::uint64_t> whole(n), upToLast(n);
    std::vector<std::size_t> lastLabelled(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const std::vector<Review>& h = items[j].history;
        std::size_t k = 0;
        // Runs from the last index down to 1, so an empty or single-review history leaves k at 0,
        // which means no predecessor. With elapsed days 0, 3, 0.2 it stops at k = 1.
        for (std::size_t i = h.size(); i-- > 1;)
            if (h[i].elapsedDays >= 1.0) {
                k = i;
                break;
            }
        lastLabelled[j] = k;
        std::uint64_t hash = 0;
        for (std::size_t i = 0; i < h.size(); ++i) {
            // Taken before review k is mixed in, so it equals the whole hash of a history holding
            // just reviews 0 to k - 1.
            if (i == k) upToLast[j] = hash;
            hash = mixed(hash, reviewKey(h[i].elapsedDays, h[i].grade != Grade::Again) * 8 + int(h[i].grade));
        }
        whole[j] = hash;
    }
    struct Candidates {
        std::vector<std::size_t> items;
        std::size_t next = 0;
    };
    std::unordered_map<std::uint64_t, Candidates> asPredecessor;
    for (std::size_t p = 0; p < n; ++p)
        asPredecessor[mixed(whole[p], reviewKey(items[p].elapsedDays, items[p].recalled))].items.push_back(p);

    std::vector<std::size_t> successor(n, n);
    std::vector<bool> hasPredecessor(n, false);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = lastLabelled[j];
        if (k == 0) continue;
        const Review& label = items[j].history[k];
        auto it =
            asPredecessor.find(mixed(upToLast[j], reviewKey(label.elapsedDays, label.grade != Grade::Again)));
        if (it == asPredecessor.end()) continue;
        Candidates& c = it->second;
        // A linked candidate never becomes free again, so skipping those at the front for good
        // spares a large group of equal items a rescan at each look-up.
        while (c.next < c.items.size() && successor[c.items[c.next]] != n)
            ++c.next;
        for (std::size_t at = c.next; at < c.items.size(); ++at) {
            const std::size_t p = c.items[at];
            const Item& pred = items[p];
            if (successor[p] != n || pred.history.size() != k || pred.elapsedDays != label.elapsedDays ||
                pred.recalled != (label.grade != Grade::Again))
                continue;
            bool same = true;
            for (std::size_t i = 0; i < k && same; ++i)
                same = pred.history[i].elapsedDays == items[j].history[i].elapsedDays &&
                       pred.history[i].grade == items[j].history[i].grade;
            if (!same) continue;
            successor[p] = j;
            hasPredecessor[j] = true;
            break;
        }
    }
    std::vector<Chain> chains;
    for (std::size_t i = 0; i < n; ++i) {
        if (hasPredecessor[i]) continue;
        Chain c;
        // A successor's history is longer than its predecessor's, so the walk cannot loop and ends
        // at n.
        for (std::size_t j = i; j != n; j = successor[j])
            c.push_back(j);
        chains.push_back(std::move(c));
    }
    return chains;
}

} // namespace FsrsFit

#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The months starred when a relative view was last built, so the next one can star
// them again. An entry, once set, stays set until the whole memory is cleared.
class MarkMemory {
public:
    // Grows or shrinks to `size` entries, keeping the existing ones.
    void resize(int size) { m_entries.resize(static_cast<std::size_t>(size)); }
    void remember(int month);
    bool isRemembered(int month) const;
    void clear() { m_entries.clear(); }
    int size() const { return static_cast<int>(m_entries.size()); }

private:
    // Entry k holds the decimal text of k when month k + 1 is remembered, else is empty.
    std::vector<std::string> m_entries;
};

} // namespace kestrova

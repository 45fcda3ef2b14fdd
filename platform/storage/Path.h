#pragma once

#include "platform/kernel/Types.h"

#include <string>

struct entry_ref;

// An absolute, normalized path name. It names a place, not a file: nothing need exist there.
class BPath {
public:
    BPath() = default;
    BPath(const char* folder, const char* leaf = nullptr);
    BPath(const entry_ref* ref);

    status_t SetTo(const char* folder, const char* leaf = nullptr);
    status_t SetTo(const entry_ref* ref);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    // Adds a relative path below this one; an absolute one is refused.
    status_t Append(const char* leaf);
    status_t GetParent(BPath* parent) const;

    // Null while the path is not initialised.
    const char* Path() const;
    const char* Leaf() const;

    bool operator==(const BPath& other) const;

private:
    std::string fPath;
    std::string fLeaf;
    status_t fStatus = -1;
};

/*
 * Builds absolute paths out of text and keeps the full path, its last component and a status in
 * step. A usable entry_ref, Append and GetParent all end in SetTo(folder, leaf), which clears the
 * object before it checks its arguments.
 */
#include "platform/storage/Path.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/PathNames.h"

BPath::BPath(const char* folder, const char* leaf)
{
    SetTo(folder, leaf);
}

BPath::BPath(const entry_ref* ref)
{
    SetTo(ref);
}

status_t BPath::SetTo(const char* folder, const char* leaf)
{
    Unset();
    if (folder == nullptr || folder[0] == '\0')
        return fStatus = B_BAD_VALUE;
    if (leaf != nullptr && leaf[0] == '/')
        return fStatus = B_BAD_VALUE;
    std::string joined = leaf != nullptr && leaf[0] != '\0' ? PathNames::Join(folder, leaf)
                                                            : std::string(folder);
    // Folding comes after the join, so a leaf may climb: "/a/b" with "../c" gives "/a/c".
    fPath = PathNames::Normalize(joined);
    fLeaf = PathNames::Leaf(fPath);
    return fStatus = B_OK;
}

status_t BPath::SetTo(const entry_ref* ref)
{
    if (ref == nullptr || ref->path.empty()) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str());
}

void BPath::Unset()
{
    fPath.clear();
    fLeaf.clear();
    fStatus = B_NO_INIT;
}

status_t BPath::Append(const char* leaf)
{
    if (fStatus != B_OK)
        return fStatus;
    if (leaf == nullptr || leaf[0] == '/')
        return B_BAD_VALUE;
    // SetTo clears fPath before it reads its folder argument, so it needs a copy that survives
    // that.
    std::string folder = fPath;
    return SetTo(folder.c_str(), leaf);
}

status_t BPath::GetParent(BPath* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK) {
        parent->Unset();
        return fStatus;
    }
    // Folder() answers "/" for "/", so without this stop a caller climbing parent by parent would
    // never finish.
    if (fPath == "/") {
        parent->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return parent->SetTo(PathNames::Folder(fPath).c_str());
}

const char* BPath::Path() const
{
    return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    return fStatus == B_OK ? fLeaf.c_str() : nullptr;
}

bool BPath::operator==(const BPath& other) const
{
    return fStatus == other.fStatus && fPath == other.fPath;
}

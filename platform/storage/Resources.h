#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/ResourceBlockView.h"
#include "platform/storage/ResourceMap.h"

#include <string>
#include <vector>

class BFile;

// Counts what BResources objects read from files on the thread that made it, while it
// lives: a cache of answers made from those reads can weigh what it keeps against them.
// Meters nest; each read counts in the innermost.
class ResourceReadMeter {
public:
    struct Read {
        std::string path;
        size_t bytes = 0;
    };

    ResourceReadMeter();
    ~ResourceReadMeter();
    ResourceReadMeter(const ResourceReadMeter&) = delete;
    ResourceReadMeter& operator=(const ResourceReadMeter&) = delete;

    const std::vector<Read>& Reads() const { return fReads; }

    // Called by the reader: counts in the thread's innermost meter, if any.
    static void Count(const std::string& path, size_t bytes);

private:
    ResourceReadMeter* fOuter;
    std::vector<Read> fReads;
};

// The typed, numbered resources of a file: a plain resource file, or the ".rsrc" section
// of an ELF executable or shared object.
//
// The map is read whole when it is opened and keeps no hold on the caller's BFile. What is
// added is written when the object is destroyed (or at Sync), replacing the file
// atomically. ELF files are read-only here; their resources are attached when they are
// built. A file that is not a valid resource file leaves InitCheck failing and finds
// nothing, like a missing file.
class BResources {
public:
    BResources() = default;
    // With clobber the map starts empty and replaces the file's resources when written. A
    // file opened with B_ERASE_FILE starts empty as well. Neither is allowed on an ELF
    // file, and a write-only file, whose resources cannot be read, is refused.
    explicit BResources(const BFile* file, bool clobber = false);
    ~BResources();

    BResources(const BResources&) = delete;
    BResources& operator=(const BResources&) = delete;

    status_t SetTo(const BFile* file, bool clobber = false);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    // A newly allocated copy of the data, which the caller releases with free(); its size
    // goes to *length. Null when there is no such resource.
    void* FindResource(type_code type, int32 id, size_t* length);
    bool HasResource(type_code type, int32 id) const;

    // The index-th resource of a type in the order they were added; false past the last.
    // The name stays valid until the map changes.
    bool GetResourceInfo(type_code type, int32 index, int32* id, const char** name,
                         size_t* length) const;
    // The index-th resource of any type.
    bool GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
                         size_t* length) const;

    // Adds a resource, replacing one of the same type and ID. A null name means no name.
    status_t AddResource(type_code type, int32 id, const void* data, size_t length,
                         const char* name = nullptr);
    status_t RemoveResource(type_code type, int32 id);

    // Writes the map now if it changed (or was clobbered) since it was read or written.
    status_t Sync();

    const ResourceMap& Map() const;

private:
    status_t Load(const BFile& file);

    // The map is built from the block read only when something needs more than finding
    // a resource: a reader of one entry of a large dictionary copies nothing else.
    void Materialize() const;

    mutable ResourceMap fMap;
    mutable std::vector<uint8> fBlock;
    mutable ResourceBlockView fView;
    mutable bool fMaterialized = true;
    std::string fPath;
    uint32 fOpenMode = 0;
    bool fWritable = false;
    bool fPendingWrite = false;
    status_t fStatus = -1;
};

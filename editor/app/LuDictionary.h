#pragma once

#include "editor/app/EntrySort.h"
#include "platform/kernel/Types.h"

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <vector>

class BEntry;
class BResources;

// What a save did. A failed save leaves the file as it was and the document dirty.
struct SaveResult {
    enum Outcome { kClean, kNeedsFile, kFailed };
    // What stopped a failed save: the system (see status), or the document itself.
    enum Problem { kSystem, kEntryIdTwice, kEntryIdZero, kExecutable };

    Outcome outcome = kClean;
    Problem problem = kSystem;
    status_t status = 0;
    // The entry ID of kEntryIdTwice.
    int32 entryId = 0;
};

// One open dictionary file of the editor: its language name, language ID, author and
// entries, loaded from the file in one pass. The grid, the column header and the row
// header read and change it in place, always under the editor window's lock.
class LuDictionary {
public:
    // A new document: a copy of the name, an empty author, no entries and no file.
    LuDictionary(const char* name, int32 id);
    // Takes the entry over and loads its file. A file that cannot be read gives a usable
    // document with an empty name and author, ID 0 and no entries; a file that is read
    // but holds no resource map leaves InitCheck failing (the caller drops the document).
    explicit LuDictionary(BEntry* entry);
    virtual ~LuDictionary();

    LuDictionary(const LuDictionary&) = delete;
    LuDictionary& operator=(const LuDictionary&) = delete;

    // B_BAD_DATA for a file that is not a resource file, B_OK otherwise.
    status_t InitCheck() const { return fStatus; }

    // Replaces the entries by the texts of the resource file: one pass over its
    // resources, one sort at the end. Texts end at their stored size.
    void LoadEntries(const BResources* resources);

    const char* GetName() const { return fName.c_str(); }
    void SetName(const char* name);
    int32 GetID() const { return fID; }
    void SetID(int32 id);
    const char* GetAuthor() const { return fAuthor.c_str(); }
    void SetAuthor(const char* author);

    // The live list: callers add, remove and sort its items, then mark what must be saved.
    EntryList* GetEntryList() { return &fEntries; }
    const EntryList* GetEntryList() const { return &fEntries; }

    BEntry* GetFileRef() const { return fFile.get(); }
    // Takes the entry over as the document's file; the next save writes to it.
    void SetFileRef(BEntry* entry);
    // The leaf name of the file, or "" without one; valid until the next call.
    const char* GetFilename();

    // Tells this document apart from every other of the run, also one opened later at
    // the same address: undo steps find their document by it.
    uint64 Serial() const { return fSerial; }

    // Writes the document to its file when it is dirty: the whole resource map and the file
    // type, into a staged copy that replaces the file in one step, so the file is always
    // the old or the new version and keeps its permissions, other attributes and links.
    // A program's file gets only its resource section replaced, the rest of the program
    // kept. kNeedsFile without a file; kFailed, with the file untouched and the document
    // dirty, when any step fails, when two written entries share an ID or one has ID 0 (its
    // resource would replace another), or when the file is a program whose resource section
    // cannot be rewritten safely (kExecutable).
    SaveResult Save();

    bool IsDirty() const { return fDirty.load(); }
    void SetDirty(bool dirty) { fDirty.store(dirty); }

    // The IDs of the entries, in list order.
    std::vector<int32> IDs() const;
    // Adds an empty entry for every one of the IDs (ascending, as EntrySort orders them)
    // that this document lacks, in one merge: O(n + m). The dirty flag stays, since empty
    // entries are never written.
    void AddMissingEntries(const std::vector<int32>& ids);
    // A document with no entries gets one empty entry ID 1, so that it fills one row.
    void EnsureOneEntry();

private:
    void Load();
    SaveResult SaveIntoProgram(std::span<const uint8> block);

    const uint64 fSerial;
    EntryList fEntries;
    std::unique_ptr<BEntry> fFile;
    std::string fFilename;
    std::string fName;
    int32 fID = 0;
    std::string fAuthor;
    std::atomic<bool> fDirty{false};
    status_t fStatus = 0;
};

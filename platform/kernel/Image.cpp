/*
 * Wraps the dynamic loader in ids and reference counts. One table, guarded by its own lock, maps
 * load addresses to ids and ids to open handles. load_add_on and unload_add_on keep that table in
 * step with the loader, and get_image_symbol looks names up through the stored handle.
 * get_next_image_info takes a fresh list of the mapped images on each call and gives them ids from
 * the same table, which is how it recognises add-ons.
 */
#include "platform/kernel/Image.h"

#include "platform/kernel/Errors.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One loaded add-on: a single loader handle, however many loads are outstanding.
struct AddOn
{
    void* handle = nullptr;
    int32 loads = 0;
};

// Ids are handed out per load address, so an add-on and the same image met while walking
// the program's images share one id.
class ImageTable
{
public:
    // Gives the id already stored for this base, or stores the next free one. As fNextId only
    // grows, an id that was given up is not handed out again.
    image_id IdForBase(uintptr_t base)
    {
        auto [it, inserted] = fIds.try_emplace(base, fNextId);
        if (inserted)
            ++fNextId;
        return it->second;
    }

    void Forget(uintptr_t base) { fIds.erase(base); }

    // Guards all the maps. The methods do not take it themselves, so callers hold it around every
    // use of the table.
    std::mutex lock;
    std::map<image_id, AddOn> addOns;
    // Remembers each add-on's base so that unload_add_on, which gets only an id, can forget the
    // matching entry in fIds.
    std::map<image_id, uintptr_t> addOnBases;

private:
    std::map<uintptr_t, image_id> fIds;
    image_id fNextId = 1;
};

ImageTable& Table()
{
    static ImageTable table;
    return table;
}

struct Mapped
{
    uintptr_t base = 0;
    std::string name;
    bool isProgram = false;
    uintptr_t text = 0;
    uint64 textSize = 0;
    uintptr_t data = 0;
    uint64 dataSize = 0;
};

// Called by dl_iterate_phdr for one object at a time; it records the first executable segment as
// text and the first other writable one as data. Returning 0 keeps the walk going.
int CollectImage(struct dl_phdr_info* info, size_t, void* context)
{
    auto* images = static_cast<std::vector<Mapped>*>(context);
    Mapped image;
    image.base = info->dlpi_addr;
    image.name = info->dlpi_name ? info->dlpi_name : "";
    // dl_iterate_phdr reports the main program first, so only an empty list means this is the
    // program.
    image.isProgram = images->empty();
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        if ((header.p_flags & PF_X) && image.text == 0) {
            // Segment addresses are relative to the load address: base 0x10000 and p_vaddr 0x1000
            // give 0x11000.
            image.text = info->dlpi_addr + header.p_vaddr;
            image.textSize = header.p_memsz;
        } else if ((header.p_flags & PF_W) && image.data == 0) {
            image.data = info->dlpi_addr + header.p_vaddr;
            image.dataSize = header.p_memsz;
        }
    }
    images->push_back(std::move(image));
    return 0;
}

// The loader names the main program with an empty string and keeps the path an object was
// opened by; callers want a real file path either way.
bool ResolveName(const Mapped& image, std::string* path)
{
    const char* source =
        image.isProgram && image.name.empty() ? "/proc/self/exe" : image.name.c_str();
    if (*source == '\0')
        return false;
    // Given a null buffer, realpath allocates the result, which is why it is freed after the copy.
    char* resolved = realpath(source, nullptr);
    if (!resolved)
        return false;
    *path = resolved;
    std::free(resolved);
    return true;
}

// Sizes beyond the signed 32-bit range are capped instead of wrapping negative: 3 GiB is reported
// as 2147483647.
int32 ClampSize(uint64 size)
{
    return size > uint64(INT32_MAX) ? INT32_MAX : int32(size);
}

} // namespace

// Opens the object first and only then takes the lock to record it. The load address, not the
// path, decides whether this is a repeat, so two paths to one object share an id.
image_id load_add_on(const char* path)
{
    if (!path || !*path)
        return B_BAD_VALUE;
    // A bare name would make the loader search the system's library folders; an add-on is
    // always named by its path.
    std::string file = std::strchr(path, '/') ? path : std::string("./") + path;
    if (access(file.c_str(), F_OK) != 0)
        return B_ENTRY_NOT_FOUND;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return B_BAD_IMAGE_ID;
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(handle);
        return B_BAD_IMAGE_ID;
    }

    ImageTable& table = Table();
    std::lock_guard guard(table.lock);
    // l_addr is the same address that dl_iterate_phdr reports as dlpi_addr, so the walk finds this
    // id again.
    image_id id = table.IdForBase(map->l_addr);
    AddOn& addOn = table.addOns[id];
    if (addOn.loads > 0)
        dlclose(handle); // the loader counted this load already; keep one handle per id
    else
        addOn.handle = handle;
    ++addOn.loads;
    table.addOnBases[id] = map->l_addr;
    return id;
}

status_t unload_add_on(image_id image)
{
    ImageTable& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.addOns.find(image);
    if (it == table.addOns.end())
        return B_BAD_IMAGE_ID;
    // After two loads the first unload brings the count from 2 to 1 and stops here; the second
    // reaches 0 and closes the handle.
    if (--it->second.loads > 0)
        return B_OK;
    // Copied out first, because erasing the entry destroys the AddOn that holds it.
    void* handle = it->second.handle;
    table.addOns.erase(it);
    // The base has to be read before its own entry is erased on the next line.
    table.Forget(table.addOnBases[image]);
    table.addOnBases.erase(image);
    return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location)
{
    if (!name || !location)
        return B_BAD_VALUE;
    if (symbolType != B_SYMBOL_TYPE_TEXT && symbolType != B_SYMBOL_TYPE_DATA &&
        symbolType != B_SYMBOL_TYPE_ANY)
        return B_BAD_VALUE;
    ImageTable& table = Table();
    std::lock_guard guard(table.lock);
    auto it = table.addOns.find(image);
    if (it == table.addOns.end())
        return B_BAD_IMAGE_ID;
    // Clears any error left by an earlier call, so that the check after dlsym speaks of this
    // lookup alone.
    dlerror();
    void* symbol = dlsym(it->second.handle, name);
    if (!symbol || dlerror())
        return B_MISSING_SYMBOL;
    *location = symbol;
    return B_OK;
}

status_t get_next_image_info(team_id team, int32* cookie, image_info* info)
{
    if (!cookie || !info || *cookie < 0)
        return B_BAD_VALUE;
    if (team != 0 && team != getpid())
        return B_BAD_VALUE;

    std::vector<Mapped> images;
    // CollectImage does not touch the table, so the walk runs before the lock is taken.
    dl_iterate_phdr(CollectImage, &images);

    ImageTable& table = Table();
    std::lock_guard guard(table.lock);
    // The cookie is the index of the next image to look at. Skipped images advance the index too,
    // so they are not tried again on the next call.
    for (size_t index = size_t(*cookie); index < images.size(); ++index) {
        const Mapped& image = images[index];
        std::string path;
        if (!ResolveName(image, &path) || path.size() >= sizeof(info->name))
            continue;
        *info = image_info();
        // An image met here for the first time gets its id now; a later load_add_on at the same
        // address returns that id.
        info->id = table.IdForBase(image.base);
        info->type = image.isProgram                ? B_APP_IMAGE
                     : table.addOns.count(info->id) ? B_ADD_ON_IMAGE
                                                    : B_LIBRARY_IMAGE;
        std::memcpy(info->name, path.c_str(), path.size() + 1);
        info->text = reinterpret_cast<void*>(image.text);
        info->text_size = ClampSize(image.textSize);
        info->data = reinterpret_cast<void*>(image.data);
        info->data_size = ClampSize(image.dataSize);
        *cookie = int32(index + 1);
        return B_OK;
    }
    *cookie = int32(images.size());
    return B_BAD_INDEX;
}

/*
 * Gives a test its own uniquely named folder, with file helpers that take paths relative to it,
 * and deletes it at the end. PointEnvironmentHere() records the old environment before changing
 * it, and the destructor puts that back before it removes the folder. The environment belongs to
 * the whole process, so the change reaches all code running in it while the tree lives.
 */
#include "tests/support/TempTree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// PointEnvironmentHere() saves just these names, so a variable it changes must be listed here to
// be restored.
constexpr const char* kEnvironmentNames[] = {"LUMORA_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                                             "XDG_CONFIG_DIRS"};

} // namespace

TempTree::TempTree()
{
    fs::path base = fs::path(LUMORA_TEST_TMPDIR);
    fs::create_directories(base);
    // mkdtemp writes the unique name over the X characters in place, so the string must be
    // writable and afterwards holds the real path.
    std::string pattern = (base / "tree-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder below " + base.string());
    fRoot = pattern;
}

TempTree::~TempTree()
{
    for (const auto& [name, value] : fSavedEnvironment)
        setenv(name.c_str(), value.c_str(), 1);
    // A variable that was not set is removed again, since setting it to an empty string would not
    // be the same.
    for (const std::string& name : fUnsetEnvironment)
        unsetenv(name.c_str());
    std::error_code ignored;
    // A test may have taken away permissions, and a folder must be readable, writable and
    // searchable to be emptied. The root comes first, as the walk has to open it; each folder
    // below is opened up before the walk descends into it.
    fs::permissions(fRoot, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& item : fs::recursive_directory_iterator(
             fRoot, fs::directory_options::skip_permission_denied, ignored)) {
        // is_directory() follows links, so without the second check a link could change the
        // permissions of a folder outside the tree.
        if (item.is_directory(ignored) && !item.is_symlink(ignored))
            fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(fRoot, ignored);
}

std::string TempTree::Path(const std::string& relative) const
{
    return relative.empty() ? fRoot : fRoot + "/" + relative;
}

std::string TempTree::MakeFolder(const std::string& relative) const
{
    fs::create_directories(Path(relative));
    return Path(relative);
}

void TempTree::WriteFile(const std::string& relative, const std::string& contents) const
{
    WriteFile(relative, std::vector<unsigned char>(contents.begin(), contents.end()));
}

void TempTree::WriteFile(const std::string& relative,
                         const std::vector<unsigned char>& contents) const
{
    fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(contents.data()), std::streamsize(contents.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<unsigned char> TempTree::ReadFile(const std::string& relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + Path(relative));
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

bool TempTree::Exists(const std::string& relative) const
{
    std::error_code ignored;
    // Looks at the link itself, so a link whose target is missing still counts as existing.
    return fs::symlink_status(Path(relative), ignored).type() != fs::file_type::not_found;
}

void TempTree::Remove(const std::string& relative) const
{
    // Takes a folder with all it holds, and a missing path is no error.
    fs::remove_all(Path(relative));
}

std::vector<std::string> TempTree::List(const std::string& relative) const
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Path(relative)))
        names.push_back(item.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

void TempTree::PointEnvironmentHere()
{
    for (const char* name : kEnvironmentNames) {
        if (const char* value = std::getenv(name))
            fSavedEnvironment.emplace_back(name, value);
        else
            fUnsetEnvironment.emplace_back(name);
    }
    MakeFolder("sysroot");
    MakeFolder("home");
    setenv("LUMORA_SYSROOT", Path("sysroot").c_str(), 1);
    setenv("HOME", Path("home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

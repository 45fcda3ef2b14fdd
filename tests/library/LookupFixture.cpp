/*
 * Builds the temporary system the lookup tests work in and passes their questions to a running
 * copy of the probe. SetUp only makes folders and chooses a built-in dictionary; the program
 * itself is installed and started by the first Ask, which is why SetBuiltIn has to come before it.
 * After that the same process answers until the test ends, so files written between two questions
 * test what a running program notices.
 */
#include "tests/library/LookupFixture.h"

#include "platform/kernel/TypeConstants.h"
#include "platform/storage/ResourceMap.h"
#include "tests/support/RunProgram.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TestDictionary DefaultBuiltIn()
{
    TestDictionary dictionary;
    dictionary.name = "English";
    dictionary.code = kEnglish;
    // Larger than the English maximum of LookupTest and smaller than its German one, so either
    // source can win.
    dictionary.maxLength = 100;
    dictionary.Entry(1, "Built-in one").Entry(2, "Built-in two");
    dictionary.Entry(int32(0x80020003), "Built-in Save");
    return dictionary;
}

} // namespace

void AttachResources(const TempTree& tree, const std::string& elfPath,
                     const std::vector<uint8>& block)
{
    std::string blockPath = tree.Path("rsrc-block.bin");
    // objcopy takes the section's contents from a file, so the block passes through one in the
    // tree, removed again afterwards.
    tree.WriteFile("rsrc-block.bin", std::vector<unsigned char>(block.begin(), block.end()));
    ProgramResult result =
        RunProgram({"objcopy", "--remove-section", ".rsrc", "--add-section",
                    ".rsrc=" + blockPath, "--set-section-flags", ".rsrc=noload,readonly",
                    elfPath});
    // A fatal assertion in a helper returns from the helper alone; its caller goes on, with the
    // failure recorded.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    fs::remove(blockPath);
}

void LookupFixture::SetUp()
{
    fTree.PointEnvironmentHere();
    fTree.MakeFolder("sysroot/etc/xdg/Lumora");
    fTree.MakeFolder("home/.config");
    fTree.MakeFolder("app/Lumora");
    fBuiltIn = DefaultBuiltIn();
}

std::string LookupFixture::CommonPath(const std::string& name) const
{
    return fTree.Path("sysroot/etc/xdg/Lumora/" + name);
}

std::string LookupFixture::LocalPath(const std::string& name) const
{
    return fTree.Path("app/Lumora/" + name);
}

std::string LookupFixture::SettingsPath() const
{
    return fTree.Path("home/.config/lumora_settings");
}

void LookupFixture::WriteCommon(const std::string& name, const TestDictionary& dictionary,
                                DictionaryMark mark)
{
    WriteDictionaryFile(CommonPath(name), dictionary, mark);
}

void LookupFixture::WriteLocal(const std::string& name, const TestDictionary& dictionary,
                               DictionaryMark mark)
{
    WriteDictionaryFile(LocalPath(name), dictionary, mark);
}

// Writes a settings file holding at most a language code; with a null language the file exists but
// names none.
void LookupFixture::WriteSettings(std::optional<int32> language)
{
    TestDictionary settings;
    settings.code = language;
    WriteDictionaryFile(SettingsPath(), settings, DictionaryMark::Unmarked);
}

void LookupFixture::SetBuiltIn(const TestDictionary& dictionary)
{
    ASSERT_EQ(fProbe, nullptr) << "set the built-in dictionary before the first lookup";
    fBuiltIn = dictionary;
}

void LookupFixture::InstallLibraryCopy(const std::string& folder, unsigned char fill,
                                       size_t size)
{
    std::string target = fTree.MakeFolder(folder) + "/lumora.so";
    fs::copy_file(LUMORA_LIBRARY, target, fs::copy_options::overwrite_existing);
    ResourceMap map;
    // The picture is one repeated byte, so an answer shows which installed copy it came from.
    map.Add(FourCC("bits"), 1, std::vector<uint8>(size, fill), std::string("Lumora"));
    AttachResources(fTree, target, map.Serialize());
}

void LookupFixture::InstallProgram()
{
    std::string program = fTree.Path("app/probe");
    fs::copy_file(LUMORA_PROBE, program, fs::copy_options::overwrite_existing);
    AttachResources(fTree, program, fBuiltIn->Block());
}

std::string LookupFixture::Ask(const std::string& command)
{
    // Installing late lets a test replace the built-in dictionary first; later calls reuse the
    // process and whatever it has cached.
    if (fProbe == nullptr) {
        InstallProgram();
        fProbe = std::make_unique<ProbeProcess>(fTree.Path("app/probe"), LUMORA_LIBRARY);
    }
    return fProbe->Ask(command);
}

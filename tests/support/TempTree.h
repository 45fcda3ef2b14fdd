#pragma once

#include <string>
#include <vector>

// A fresh folder for one test, on the build tree's file system (which has user extended
// attributes, unlike some /tmp mounts), removed again when the test ends. It can also
// stand in for the whole system: PointEnvironmentHere() aims LUMORA_SYSROOT, HOME and the
// XDG variables into it, so nothing outside is read or written.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return fRoot; }
    std::string Path(const std::string& relative) const;

    // Makes the folder and every missing folder above it; returns its path.
    std::string MakeFolder(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& contents) const;
    void WriteFile(const std::string& relative, const std::vector<unsigned char>& contents) const;
    std::vector<unsigned char> ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void Remove(const std::string& relative) const;
    // Names in the folder, sorted, "." and ".." left out.
    std::vector<std::string> List(const std::string& relative) const;

    // sysroot/ holds the system folders, home/ the user's; the XDG variables are unset so
    // the defaults below them apply.
    void PointEnvironmentHere();

private:
    std::string fRoot;
    std::vector<std::pair<std::string, std::string>> fSavedEnvironment;
    std::vector<std::string> fUnsetEnvironment;
};

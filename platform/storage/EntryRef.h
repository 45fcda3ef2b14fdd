#pragma once

#include <string>

// Names a file by its absolute path. It travels in messages and stays valid however many
// objects refer to the same file.
struct entry_ref {
    entry_ref() = default;
    explicit entry_ref(std::string absolutePath) : path(std::move(absolutePath)) {}

    bool operator==(const entry_ref& other) const = default;

    std::string path;
};

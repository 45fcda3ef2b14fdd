#pragma once

#include <optional>
#include <string>
#include <string_view>

// Lexical path helpers shared by the storage classes. None of them touches the file system
// except FollowLinks.
namespace PathNames {

// Makes a path absolute against the working folder and folds ".", ".." and repeated
// slashes, without looking at the file system.
std::string Normalize(std::string_view path);

std::string Join(std::string_view folder, std::string_view leaf);

// The folder part of a normalized absolute path; "/" for "/" itself.
std::string Folder(std::string_view path);

// The last component of a normalized absolute path; empty for "/".
std::string Leaf(std::string_view path);

// Follows symbolic links on the last component until it names something that is not a
// link (or does not exist), so a writer replaces the link's final target and keeps the
// link. Gives nothing when the chain is longer than the system allows.
std::optional<std::string> FollowLinks(std::string_view path);

} // namespace PathNames

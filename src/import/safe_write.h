// Puts a complete file in place: written beside the target under a temporary name, flushed,
// then moved onto the target's name in one step. A failure leaves the folder as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace import {

enum class WriteResult { kWritten, kExists, kFailed };

// With `replace`, an existing regular file is replaced and its owner, group and permissions
// kept; without it an existing file (even one appearing meanwhile) is left alone and kExists
// returned. On kFailed, `error` says why.
WriteResult WriteFileSafely(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                            bool replace, std::string& error);

}  // namespace import

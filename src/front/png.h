// PNG files of frames: screenshots, and reading them back in tests.
#pragma once
#include <filesystem>
#include <string>

#include "hw/pc.h"

namespace front {

// Writes the frame as an 8-bit RGB PNG. On failure returns false with `error` set.
bool WritePng(const std::filesystem::path& file, const hw::Frame& frame, std::string& error);

// Reads a PNG into a frame (any PNG, converted to RGB).
bool ReadPng(const std::filesystem::path& file, hw::Frame& frame, std::string& error);

// Renders the screen of `pc` and writes it; on failure the message goes to standard error.
bool WriteScreenshot(const hw::Pc& pc, const std::filesystem::path& file);

}  // namespace front

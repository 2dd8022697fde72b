// The PCX run-length decoders and their file operations: bytes of a picture file go straight
// into video memory, a plane byte (eight pixels) at a time.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace picture {

// The record shared by OpenPcx and the streaming decoders (one instance).
struct PcxDecoder {
  int handle = -1;
  // Header fields copied by OpenPcx.
  uint8_t bits_per_pixel = 0;
  uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  uint16_t horizontal_resolution = 0, vertical_resolution = 0;
  uint8_t planes = 0;
  uint16_t bytes_per_line = 0;
  // Video memory offset of the picture's first byte.
  uint16_t start_offset = 0;
  // One block of 512 counted bytes plus the read-ahead byte; `remaining` is the count of
  // unread counted bytes, `filled` how many buffer positions the file really supplied.
  std::array<uint8_t, 513> buffer{};
  int16_t remaining = 0;
  size_t filled = 0;
  size_t read_position = 0;
  // Decoding counters.
  int32_t line = 0;
  uint16_t byte_index = 0;
  int32_t pixels_left = 0;
  int32_t plane = 0;  // the plane mask is 1 shifted left by this
};

PcxDecoder& Decoder();

// Size from the directory entry; -1 when there is no such file.
int32_t FileSize(const std::string& name);
// Reads up to four blocks of 32,767 bytes, never more than `buffer` holds: -1 when read,
// 0 when the file cannot be opened.
int LoadFileToMemory(const std::string& name, std::span<uint8_t> buffer);
// Decodes a whole file held in memory (header at 0, data from 128) onto the planar screen.
void DecodePcxMemory(std::span<const uint8_t> buffer, int page);

// Opens the picture and reads its header: -1 on success (the file stays open at offset 128),
// 0 on failure. Header bytes 0 to 67 go into `header`, which must hold at least 836 bytes.
int OpenPcx(const std::string& name, std::string& header);
// Closes the file OpenPcx left open, when a display ends before decoding it.
void ClosePcx();
// Reads the next block to buffer position `position`; true when the read failed.
bool PcxReadBlock(size_t position);

// The streaming decoders read the file OpenPcx opened and close it.
void DecodePcxPlanar(int page);
void DecodePcxCga(int page);
void DecodePcxHercules(int page);
// Draws only byte columns first_column..last_column (1-based) of picture lines
// first_line..last_line.
void DecodePcxWindow(int page, int first_column, int first_line, int last_column, int last_line);

}  // namespace picture

// Where the decoders' bytes come from: the open picture file in 513-byte blocks, or a whole
// file held in memory.
#pragma once
#include <cstdint>
#include <span>

#include "picture/pcx_decoders.h"

namespace picture {

// Streams from the file OpenPcx opened. A block carries one byte more than its count, so the
// data byte after a count is always read with it; refills happen only before a count or a
// literal byte.
class StreamSource {
 public:
  explicit StreamSource(PcxDecoder& d) : d_(d) {}

  // The first block; false when its read failed.
  bool Start() {
    d_.read_position = 0;
    return !PcxReadBlock(0);
  }
  bool Lead(uint8_t& byte) {
    if (d_.remaining <= 0 && !Refill()) return false;
    return Take(byte);
  }
  bool Data(uint8_t& byte) { return Take(byte); }

 private:
  bool Take(uint8_t& byte) {
    if (d_.read_position >= d_.filled) return false;  // the end of the file
    byte = d_.buffer[d_.read_position++];
    --d_.remaining;
    return true;
  }
  bool Refill() {
    size_t position = 0;
    if (d_.remaining == 0) {
      // The read-ahead byte at 512 is still unused; without it the file has ended.
      if (d_.filled <= 512) return false;
      d_.buffer[0] = d_.buffer[512];
      position = 1;
    }
    d_.read_position = 0;
    if (PcxReadBlock(position)) return false;
    return d_.filled > 0;
  }
  PcxDecoder& d_;
};

// Reads a file image from its data start to the end of its buffer, never past it.
class MemorySource {
 public:
  MemorySource(std::span<const uint8_t> buffer, size_t start) : buffer_(buffer), next_(start) {}
  bool Lead(uint8_t& byte) { return Data(byte); }
  bool Data(uint8_t& byte) {
    if (next_ >= buffer_.size()) return false;
    byte = buffer_[next_++];
    return true;
  }

 private:
  std::span<const uint8_t> buffer_;
  size_t next_;
};

}  // namespace picture

// The decoders' file operations: size, whole-file load, header open and block reads.
#include <algorithm>

#include "hw/pc.h"
#include "picture/module_state.h"
#include "picture/pcx_decoders.h"

namespace picture {
namespace {

constexpr size_t kHeaderBytes = 128;
// Offsets 0 to 67, which ends just after the bytes-per-line word at 66.
constexpr size_t kHeaderCopied = 68;
constexpr size_t kHeaderBufferChars = 836;
constexpr size_t kLoadBlock = 32767;
// Four blocks of 32767 bytes cap a load at 131068 bytes, however large the buffer is.
constexpr int kLoadBlocks = 4;

// Low byte first: 80h 02h reads as 0280h, 640.
uint16_t WordAt(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void CopyHeaderFields(PcxDecoder& d) {
  const uint8_t* h = d.buffer.data();
  d.bits_per_pixel = h[3];
  d.xmin = WordAt(h, 4);
  d.ymin = WordAt(h, 6);
  d.xmax = WordAt(h, 8);
  d.ymax = WordAt(h, 10);
  d.horizontal_resolution = WordAt(h, 12);
  d.vertical_resolution = WordAt(h, 14);
  d.planes = h[65];
  d.bytes_per_line = WordAt(h, 66);
}

// Every failing path of OpenPcx returns through here, so a failed open leaves the handle at -1 and
// no file open; the 0 is OpenPcx's failure result.
int FailOpen(PcxDecoder& d) {
  if (d.handle >= 0) hw::Machine().DosClose(d.handle);
  d.handle = -1;
  d.start_offset = 0;
  return 0;
}

PcxDecoder g_decoder;

}  // namespace

PcxDecoder& Decoder() {
  return g_decoder;
}

void ResetDecoderState() {
  g_decoder = {};
}

int32_t FileSize(const std::string& name) {
  hw::DosDirEntry entry;
  if (hw::Machine().DosFindFirst(name, hw::kAttrAllFiles, entry) != hw::DosError::kNone) {
    return -1;
  }
  return static_cast<int32_t>(entry.size);
}

int LoadFileToMemory(const std::string& name, std::span<uint8_t> buffer) {
  hw::Pc& pc = hw::Machine();
  int handle = -1;
  if (pc.DosOpen(name, hw::DosAccess::kRead, handle) != hw::DosError::kNone) return 0;
  for (int block = 0; block < kLoadBlocks; ++block) {
    const size_t offset = block * kLoadBlock;
    if (offset >= buffer.size()) break;
    // A block never reaches past the room the buffer has left.
    const size_t length = std::min(kLoadBlock, buffer.size() - offset);
    size_t count = 0;
    pc.DosRead(handle, buffer.subspan(offset, length), count);
  }
  pc.DosClose(handle);
  return -1;
}

int OpenPcx(const std::string& name, std::string& header) {
  hw::Pc& pc = hw::Machine();
  PcxDecoder& d = Decoder();
  d.handle = -1;
  if (pc.DosOpen(name, hw::DosAccess::kRead, d.handle) != hw::DosError::kNone) {
    d.handle = -1;
    return FailOpen(d);
  }
  uint32_t position = 0;
  if (pc.DosSeek(d.handle, 0, 0, position) != hw::DosError::kNone) return FailOpen(d);
  size_t count = 0;
  // This read leaves the file position at 128, so the first PcxReadBlock starts with the coded
  // data.
  if (pc.DosRead(d.handle, std::span(d.buffer).first(kHeaderBytes), count) != hw::DosError::kNone ||
      count < kHeaderBytes) {
    // A file shorter than its header has no header to read.
    return FailOpen(d);
  }
  d.remaining = 513;
  d.filled = 0;
  d.read_position = 0;
  if (d.buffer[2] != 1) return FailOpen(d);
  CopyHeaderFields(d);
  // The caller's string is written in place and never grown: it must bring 836 characters, though
  // just the first 68 change.
  if (header.size() < kHeaderBufferChars) return FailOpen(d);
  std::copy_n(d.buffer.begin(), kHeaderCopied, header.begin());
  d.start_offset = 0;
  return -1;
}

// True means the read failed. With position 1 the caller has already moved the spare byte to index
// 0, so a read of 100 bytes gives a filled of 101.
bool PcxReadBlock(size_t position) {
  PcxDecoder& d = Decoder();
  size_t count = 0;
  const hw::DosError error =
      hw::Machine().DosRead(d.handle, std::span(d.buffer).subspan(position), count);
  // Only what the file supplied counts; a short read leaves no stale bytes to decode.
  d.filled = position + count;
  // One less than a full 513-byte block holds: the spare byte at 512 is kept for a run's data
  // byte.
  d.remaining = 512;
  return error != hw::DosError::kNone;
}

}  // namespace picture

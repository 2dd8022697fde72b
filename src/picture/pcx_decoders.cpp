// The members of the decoder family: the buffered planar decoder and the streaming ones.
#include "picture/pcx_decoders.h"

#include "hw/pc.h"
#include "picture/pcx_rle.h"
#include "picture/pcx_sinks.h"
#include "picture/pcx_sources.h"

namespace picture {
namespace {

constexpr uint16_t kPlanarPageStep = 0x800;
constexpr uint16_t kCgaPageStep = 0x400;
constexpr uint16_t kHerculesPageStep = 0x800;
constexpr size_t kDataStart = 128;

uint16_t PageSegment(uint16_t base, uint16_t step, int page) {
  // Steps count 16-byte paragraphs: 0x800 moves a page 32,768 bytes up, 0x400 moves it 16,384.
  return static_cast<uint16_t>(base + page * step);
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

int32_t Width(uint16_t xmin, uint16_t xmax) {
  // The cast wraps to 16 bits, so the width is 0 to 65,535 and never negative: 0 and 639 give 640,
  // 0 and 65,535 give 0.
  return static_cast<uint16_t>(xmax - xmin + 1);
}

// Needs the header fields OpenPcx copied into the record. Lines run from 0 to ymax;
// DecodePcxWindow then narrows them.
PlaneLayout StreamLayout(const PcxDecoder& d, int page) {
  PlaneLayout layout;
  layout.segment = PageSegment(hw::kVideoSegment, kPlanarPageStep, page);
  layout.offset = d.start_offset;
  layout.width_px = Width(d.xmin, d.xmax);
  layout.bytes_per_line = d.bytes_per_line;
  layout.planes = d.planes;
  layout.first_line = 0;
  layout.last_line = d.ymax;
  return layout;
}

template <class Sink>
void Stream(PcxDecoder& d, Sink& sink) {
  StreamSource source(d);
  // When Start fails nothing is drawn, but the callers still close the file and restore the
  // registers they changed.
  if (source.Start()) rle::Decode(source, sink);
}

}  // namespace

void ClosePcx() {
  PcxDecoder& d = Decoder();
  if (d.handle >= 0) hw::Machine().DosClose(d.handle);
  // Marks the file as closed, so a second call does nothing.
  d.handle = -1;
}

void DecodePcxMemory(std::span<const uint8_t> buffer, int page) {
  // Byte 2 must be 1, the run-length encoding. The size check covers the header reads below, which
  // go up to byte 67, and both checks come before any register is touched.
  if (buffer.size() < kDataStart || buffer[2] != 1) return;
  hw::Pc& pc = hw::Machine();
  PlaneLayout layout;
  layout.segment = PageSegment(hw::kVideoSegment, kPlanarPageStep, page);
  layout.offset = 0;
  layout.width_px = Width(WordAt(buffer, 4), WordAt(buffer, 8));
  layout.bytes_per_line = WordAt(buffer, 66);
  layout.planes = buffer[65];
  layout.first_line = WordAt(buffer, 6);
  layout.last_line = WordAt(buffer, 10);
  PreparePlanarWrites(pc);
  PlanarSink sink(pc, layout);
  MemorySource source(buffer, kDataStart);
  rle::Decode(source, sink);
  // Pairs with PreparePlanarWrites; leaving it out would keep the planar write settings for later
  // screen output.
  RestorePlanarRegisters(pc);
}

void DecodePcxPlanar(int page) {
  hw::Pc& pc = hw::Machine();
  PcxDecoder& d = Decoder();
  PreparePlanarWrites(pc);
  PlanarSink sink(pc, StreamLayout(d, page));
  Stream(d, sink);
  ClosePcx();
  RestorePlanarRegisters(pc);
}

void DecodePcxWindow(int page, int first_column, int first_line, int last_column, int last_line) {
  hw::Pc& pc = hw::Machine();
  PcxDecoder& d = Decoder();
  PlaneLayout layout = StreamLayout(d, page);
  layout.first_line = first_line;
  layout.last_line = last_line;
  PreparePlanarWrites(pc);
  // The picture's own last line is passed separately, because the layout now holds the window's.
  WindowSink sink(pc, layout, first_column, last_column, d.ymax);
  Stream(d, sink);
  ClosePcx();
  RestorePlanarRegisters(pc);
}

// Draws into banks, not planes, so unlike the planar decoders it has no register setup to make or
// undo.
void DecodePcxCga(int page) {
  PcxDecoder& d = Decoder();
  BankSink sink(hw::Machine(), BankSink::Banks::kCga,
                PageSegment(hw::kCgaSegment, kCgaPageStep, page), d.bytes_per_line, d.ymax);
  Stream(d, sink);
  ClosePcx();
}

void DecodePcxHercules(int page) {
  PcxDecoder& d = Decoder();
  BankSink sink(hw::Machine(), BankSink::Banks::kHercules,
                PageSegment(hw::kHerculesSegment, kHerculesPageStep, page), d.bytes_per_line,
                d.ymax);
  Stream(d, sink);
  ClosePcx();
}

}  // namespace picture

#include "hw/pc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hw/dos_commands.h"
#include "hw/dos_drive.h"
#include "hw/font.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "hw/rom.h"
#include "hw/text_log.h"

namespace hw {

Pc* detail::g_machine = nullptr;

namespace {

struct AdapterName {
  std::string_view name;
  Adapter adapter;
};
constexpr AdapterName kAdapterNames[] = {
    {"vga", Adapter::kVga},
    {"vga-mono", Adapter::kVgaMono},
    {"ega", Adapter::kEga},
    {"ega-mono", Adapter::kEgaMono},
    {"cga", Adapter::kCga},
    {"hercules", Adapter::kHercules},
    {"hercules-driver", Adapter::kHerculesDriver},
    {"mcga", Adapter::kMcga},
    {"none", Adapter::kNone},
};

constexpr uint32_t kMemoryBytes = 0x100000;

// Stands in when a machine is made without a front end: time stands still, polls do nothing.
class IdleHost : public Host {
 public:
  void Poll(Pc&) override {}
  double ElapsedSeconds() override { return 0.0; }
};
IdleHost g_idle_host;
constexpr double kSecondsPerDay = 86400.0;
constexpr int64_t kMsPerDay = 86'400'000;
}  // namespace

std::optional<Adapter> AdapterFromName(std::string_view name) {
  for (const AdapterName& entry : kAdapterNames) {
    if (entry.name == name) return entry.adapter;
  }
  return std::nullopt;
}

Pc::Pc(const PcConfig& config, Host* host)
    : config_(config),
      host_(host != nullptr ? host : &g_idle_host),
      memory_(kMemoryBytes),
      keyboard_(std::make_unique<Keyboard>()),
      mouse_(std::make_unique<MouseDriver>(config.mouse_driver)),
      drive_(std::make_unique<DosDrive>(config.folder)),
      commands_(std::make_unique<CommandInterpreter>(*drive_)) {
  drive_->ShowCompanions(config.companions);
  InstallRom();
  InstallBiosData();
  SetMode(0x03);
  RefreshClock();
}

Pc::~Pc() {
  if (detail::g_machine == this) detail::g_machine = nullptr;
}

// ---- Ports --------------------------------------------------------------------------------

uint8_t Pc::In(uint16_t port) {
  switch (port) {
    case kSequencerIndexPort:
      return vga_.sequencer_index();
    case kSequencerDataPort:
      return vga_.ReadSequencer();
    case kGraphicsIndexPort:
      return vga_.graphics_index();
    case kGraphicsDataPort:
      return vga_.ReadGraphics();
    case kMonoCrtStatusPort:
      // The Hercules card's vertical retrace bit; other adapters leave the port floating.
      if (IsHercules()) return (hercules_reads_++ & 1u) ? 0xFF : 0x7F;
      return 0xFF;
    default:
      return 0xFF;
  }
}

bool Pc::IsHercules() const {
  return config_.adapter == Adapter::kHercules || config_.adapter == Adapter::kHerculesDriver;
}

// ---- Memory -------------------------------------------------------------------------------

uint8_t Pc::PeekRaw(uint32_t address) {
  address &= 0xFFFFFu;
  if (address - 0xA0000u < 0x10000u) return vga_.ReadByte(static_cast<uint16_t>(address));
  return memory_[address];
}

// The first byte polls; the others are read at the same moment, so a tick count read as a
// double word is never torn between two clock states. Offsets wrap within the segment.
uint16_t Pc::PeekW(uint16_t segment, uint16_t offset) {
  const uint8_t lo = Peek(segment, offset);
  return Word(PeekRaw(Linear(segment, static_cast<uint16_t>(offset + 1))), lo);
}

void Pc::PokeW(uint16_t segment, uint16_t offset, uint16_t value) {
  Poke(segment, offset, Lo(value));
  Poke(segment, static_cast<uint16_t>(offset + 1), Hi(value));
}

uint32_t Pc::PeekDW(uint16_t segment, uint16_t offset) {
  uint32_t value = Peek(segment, offset);
  for (uint16_t i = 1; i < 4; ++i) {
    value |= uint32_t{PeekRaw(Linear(segment, static_cast<uint16_t>(offset + i)))} << (8 * i);
  }
  return value;
}

void Pc::PollBiosData(uint32_t address) {
  const uint32_t offset = address - 0x400u;
  const bool clock = offset >= kBiosTimerTicks && offset < kBiosTimerTicks + 4u;
  if (!clock && offset != kBiosKeyboardFlags) return;
  host_->Poll(*this);
  RefreshClock();
}

void Pc::RefreshClock() {
  const uint32_t ticks = Ticks();
  for (int i = 0; i < 4; ++i) {
    memory_[0x400u + kBiosTimerTicks + i] = static_cast<uint8_t>(ticks >> (8 * i));
  }
  uint8_t& flags = memory_[0x400u + kBiosKeyboardFlags];
  flags = static_cast<uint8_t>((flags & ~0x08) | (keyboard_->alt_down() ? 0x08 : 0x00));
}

// The day holds exactly kTicksPerDay ticks of equal length, so a wait measured in ticks or in
// the time of day keeps its length across midnight. Counted in whole milliseconds, so that the
// tick boundaries are exact; every poll asks, and this way takes no division of doubles.
uint32_t Pc::Ticks() const {
  double seconds = config_.start_seconds + host_->ElapsedSeconds();
  if (!(seconds >= 0 && seconds < 1e12)) {
    seconds = std::fmod(seconds, kSecondsPerDay);
    if (seconds < 0) seconds += kSecondsPerDay;
  }
  const int64_t ms = static_cast<int64_t>(seconds * 1000.0 + 0.5) % kMsPerDay;
  return static_cast<uint32_t>(ms * kTicksPerDay / kMsPerDay);
}

void Pc::InstallRom() {
  const auto put = [this](uint32_t address, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
  };
  put(kRomFont16, kFont8x16);
  put(kRomFont14, kFont8x14);
  put(kRomFont8, kFont8x8);
}

void Pc::InstallBiosData() {
  const uint16_t crt = UsesMonoCrt() ? 0x3B4 : 0x3D4;
  PokeW(kBiosDataSegment, kBiosCrtPort, crt);
  // A resident mouse driver hooks interrupt 33h; without one the vector stays empty.
  const uint16_t mouse_offset = mouse_->installed() ? 0x0010 : 0x0000;
  const uint16_t mouse_segment = mouse_->installed() ? 0x0F00 : 0x0000;
  PokeW(0, kMouseVectorOffset, mouse_offset);
  PokeW(0, kMouseVectorOffset + 2, mouse_segment);
}

bool Pc::UsesMonoCrt() const {
  switch (config_.adapter) {
    case Adapter::kVgaMono:
    case Adapter::kEgaMono:
    case Adapter::kHercules:
    case Adapter::kHerculesDriver:
    case Adapter::kNone:
      return true;
    default:
      return false;
  }
}

// ---- Interrupt 33h ------------------------------------------------------------------------

void Pc::Int33(Regs& regs) {
  // The driver's state buffer at ES:DX (functions 16h and 17h); copied so that a buffer reaching
  // into ROM or past the end of memory cannot write where RAM is not. The other functions, the
  // polls among them, leave it alone.
  const uint16_t function = regs.ax;
  const bool state_call = function == 0x16 || function == 0x17;
  const uint32_t base = Linear(regs.es, regs.dx);
  std::array<uint8_t, MouseDriver::kStateSize> buffer{};
  if (state_call) {
    for (uint32_t i = 0; i < buffer.size(); ++i) buffer[i] = memory_[(base + i) & 0xFFFFFu];
  }
  // Reading the mouse is a poll: the host delivers input and advances the clock.
  if (function == 3 || function == 5 || function == 6) host_->Poll(*this);
  mouse_->Interrupt(regs, buffer);
  if (function == 0x16) {
    for (uint32_t i = 0; i < buffer.size(); ++i) {
      const uint32_t address = (base + i) & 0xFFFFFu;
      if (address < kRomStart && address - 0xA0000u >= 0x10000u) memory_[address] = buffer[i];
    }
  }
}

// ---- Keyboard, bell, clock ----------------------------------------------------------------

std::string Pc::InKey() {
  if (text_log_ != nullptr) text_log_->Flush();
  host_->Poll(*this);
  RefreshClock();
  return keyboard_->TakeKeyString();
}

void Pc::Bell() {
  host_->Bell();
}

double Pc::TimeOfDay() {
  host_->Poll(*this);
  RefreshClock();
  return Ticks() * (kSecondsPerDay / kTicksPerDay);
}

// ---- DOS ----------------------------------------------------------------------------------

DosError Pc::DosOpen(std::string_view name, DosAccess access, int& handle) {
  return drive_->Open(name, access, handle);
}
DosError Pc::DosCreate(std::string_view name, int& handle) {
  return drive_->Create(name, handle);
}
DosError Pc::DosCreateNew(std::string_view name, int& handle) {
  return drive_->CreateNew(name, handle);
}
DosError Pc::DosRead(int handle, std::span<uint8_t> buffer, size_t& count) {
  return drive_->Read(handle, buffer, count);
}
DosError Pc::DosWrite(int handle, std::span<const uint8_t> bytes, size_t& count) {
  return drive_->Write(handle, bytes, count);
}
DosError Pc::DosSeek(int handle, int64_t offset, int origin, uint32_t& position) {
  return drive_->Seek(handle, offset, origin, position);
}
DosError Pc::DosClose(int handle) {
  return drive_->Close(handle);
}
DosError Pc::DosDelete(std::string_view name) {
  return drive_->Delete(name);
}
DosError Pc::DosRename(std::string_view from, std::string_view to) {
  return drive_->Rename(from, to);
}
std::optional<DosFileId> Pc::DosIdentify(std::string_view name) {
  return drive_->Identify(name);
}
DosError Pc::DosReplace(std::string_view from, const DosFileId& target) {
  return drive_->Replace(from, target);
}
DosError Pc::DosFindFirst(std::string_view pattern, uint8_t attributes, DosDirEntry& entry) {
  return drive_->FindFirst(pattern, attributes, entry);
}
DosError Pc::DosFindNext(DosDirEntry& entry) {
  return drive_->FindNext(entry);
}

std::string Pc::DosCommandLine() const {
  constexpr size_t kMaxCommandLine = 126;
  return config_.command_line.substr(0, std::min(config_.command_line.size(), kMaxCommandLine));
}

void Pc::DosExecute(std::string_view command_line) {
  if (text_log_ != nullptr) text_log_->Flush();
  commands_->Execute(
      command_line, [this](std::string_view text) { TeletypeString(text); }, *host_, *this);
}

uint8_t Pc::DosReturnCode() const {
  return commands_->return_code();
}

void Pc::TeletypeString(std::string_view cp437) {
  for (char c : cp437) Teletype(static_cast<uint8_t>(c), 0x07);
}

void Pc::KeepShownLine(uint8_t character) {
  constexpr size_t kLongestLine = 160;
  if (character == '\n') {
    if (!typing_line_.empty()) shown_line_ = std::move(typing_line_);
    typing_line_.clear();
  } else if (character >= 0x20 && typing_line_.size() < kLongestLine) {
    typing_line_ += static_cast<char>(character);
  }
}

void Pc::LogText(int y, int column, std::string_view cp437) {
  if (text_log_ == nullptr) return;
  text_log_->Flush();
  text_log_->Drawn(y, column, cp437);
}

// ---- The installed machine ----------------------------------------------------------------

MachineScope::MachineScope(Pc& pc) : previous_(detail::g_machine) {
  detail::g_machine = &pc;
}
MachineScope::~MachineScope() {
  detail::g_machine = previous_;
}

}  // namespace hw

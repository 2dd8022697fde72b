// The PC the program runs on: the one header through which the program meets the machine.
//
// The program talks to it as a DOS program talks to its PC: VGA registers through ports,
// video memory by segment and offset, the BIOS video and mouse driver interrupts, the BIOS data
// area, the keyboard, and the DOS file, directory, clock and command interpreter services.
// The front ends (window, headless runner, tests) drive the same instance through the host
// side below: they deliver input, read the screen and give the time.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hw/cp437.h"
#include "hw/exit_status.h"
#include "hw/regs.h"
#include "hw/vga.h"
#include "hw/zeroed.h"

namespace hw {

// ---- Ports the program uses (the VGA's ports and register indices are in vga.h) ----------
inline constexpr uint16_t kMonoCrtStatusPort = 0x3BA;

// ---- Memory the program addresses ---------------------------------------------------------
inline constexpr uint16_t kVideoSegment = 0xA000;     // planar EGA/VGA window
inline constexpr uint16_t kCgaSegment = 0xB800;       // CGA graphics and colour text
inline constexpr uint16_t kHerculesSegment = 0xB000;  // Hercules graphics
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kBiosKeyboardFlags = 0x0017;   // byte; bit 3 = Alt held
inline constexpr uint16_t kBiosCursorPosition = 0x0050;  // word per page: high row, low column
inline constexpr uint16_t kBiosCrtPort = 0x0063;         // word; 3B4h or 3D4h
inline constexpr uint16_t kBiosTimerTicks = 0x006C;      // dword, ticks since midnight
inline constexpr uint16_t kBiosCharHeight = 0x0085;      // word, scan lines per character
inline constexpr uint16_t kMouseVectorOffset = 0x00CC;   // 0000:00CC, interrupt 33h
inline constexpr uint16_t kGraphicsFontVector = 0x010C;  // 0000:010C, interrupt 43h

inline constexpr uint32_t kTicksPerDay = 0x1800B0;
inline constexpr double kTicksPerSecond = kTicksPerDay / 86400.0;  // 18.2065

// ---- Ending the program -------------------------------------------------------------------
// Thrown to end the program with an exit status (the exit entry, a window closed, a script
// used up, an end the program reaches by itself).
struct ProgramExit {
  int status;
};

// A run-time error of the kind DOS programs end with: the front end shows the German report
// for `code` and ends with status 2. Codes are the BASIC run-time error numbers.
struct RuntimeFault {
  int code;
};
inline constexpr int kIllegalFunctionCall = 5;  // "Funktionsaufruf unzulässig"
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;  // "Datei nicht gefunden"
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;          // "Datenträger voll"
inline constexpr int kPermissionDenied = 70;  // "Zugriff verweigert"
inline constexpr int kPathNotFound = 76;

// ---- Configuration of the machine ---------------------------------------------------------
// What the display probes report (the flag words are those the program's adapter decision
// turns them into: vga 20h, vga-mono 10h, ega 08h, ega-mono 04h, cga 02h, hercules 01h,
// mcga 80h, none 0).
enum class Adapter {
  kVga,
  kVgaMono,
  kEga,
  kEgaMono,
  kCga,
  kHercules,
  kHerculesDriver,
  kMcga,
  kNone
};
std::optional<Adapter> AdapterFromName(std::string_view name);

struct PcConfig {
  Adapter adapter = Adapter::kVga;
  bool mouse_driver = true;
  std::filesystem::path folder = ".";  // the DOS drive C:\ (current directory)
  std::string command_line;            // the DOS command line (cut to 126 characters)
  double start_seconds = 12 * 3600.0;  // time of day when the machine starts
  // The built-in HANDBUCH.EXE and INFOBILD.EXE in C:\ (the front end turns them on).
  bool companions = false;
};

class Pc;

// The front end's side of the machine. Every poll the program makes (keyboard, mouse, clock)
// hands control to the host: the window pumps events and presents, the headless runner
// advances its virtual clock and delivers the next scripted event.
class Host {
 public:
  virtual ~Host() = default;
  virtual void Poll(Pc& pc) = 0;
  // Seconds of program time since the machine started.
  virtual double ElapsedSeconds() = 0;
  virtual void Bell() {}
  // A companion program runs with the display in text mode; the window shows it meanwhile.
  virtual void ProgramStarting(Pc&) {}
  virtual void ProgramEnded(Pc&) {}
};

// The picture as the monitor shows it: the mode's own pixels (640x480, 640x350, 640x200,
// 320x200; the text screen as 640x400), each as 0x00RRGGBB.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

// ---- DOS services -------------------------------------------------------------------------
// GCC 12 takes the scoped enumerators below for shadows of the run-time error codes above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class DosError : uint8_t {
  kNone = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kFileExists = 0x50,
  kInvalidName = 0x7B,  // a name DOS does not allow, or one that would leave the drive
  kDiskFull = 0x27,
  kWriteFault = 0x1D,
  kReadFault = 0x1E,
};
#pragma GCC diagnostic pop

enum class DosAccess { kRead, kWrite, kReadWrite };

inline constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
                         kAttrArchive = 0x20, kAttrAllFiles = 0x27;

// The host file behind a DOS name: its host name and inode. A write-back checks it, so that it
// replaces the picture that was opened and never another file that took its name.
struct DosFileId {
  std::string host_name;
  uint64_t device = 0, inode = 0;
  // Nanoseconds since 1970 where the file system keeps when a file was made, else 0: a file
  // made after another was removed often gets its inode number.
  int64_t born = 0;
  bool operator==(const DosFileId&) const = default;
};

struct DosDirEntry {
  std::string name;  // DOS 8.3 name in capitals, "NAME.EXT"
  uint32_t size = 0;
  uint8_t attributes = kAttrArchive;
  uint16_t date = 0;  // DOS packed date and time
  uint16_t time = 0;
};

class Keyboard;
struct VideoMode;
class MouseDriver;
class DosDrive;
class CommandInterpreter;
class TextLog;

class Pc {
 public:
  Pc(const PcConfig& config, Host* host);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // ---- Program side: ports and memory ----
  uint8_t In(uint16_t port);
  // Inline: the drawing layer writes an index and a value for almost every video byte.
  void Out(uint16_t port, uint8_t value) {
    switch (port) {
      case kSequencerIndexPort:
        vga_.SetSequencerIndex(value);
        break;
      case kSequencerDataPort:
        vga_.WriteSequencer(value);
        break;
      case kGraphicsIndexPort:
        vga_.SetGraphicsIndex(value);
        break;
      case kGraphicsDataPort:
        vga_.WriteGraphics(value);
        break;
      default:
        break;
    }
  }
  // Index and data in one word write (low byte index, high byte data), as OUT DX, AX does.
  void OutW(uint16_t port, uint16_t value) {
    Out(port, Lo(value));
    Out(static_cast<uint16_t>(port + 1), Hi(value));
  }

  // Any segment and offset is safe: the address wraps at 1 MB; A000h..AFFFh reach the planes
  // through the latches; reads of the BIOS keyboard flags and timer count are polls.
  uint8_t Peek(uint16_t segment, uint16_t offset) {
    const uint32_t address = Linear(segment, offset);
    if (address - 0xA0000u < 0x10000u) return vga_.ReadByte(static_cast<uint16_t>(address));
    if (address - 0x400u < 0x100u) PollBiosData(address);
    return memory_[address];
  }
  void Poke(uint16_t segment, uint16_t offset, uint8_t value) {
    const uint32_t address = Linear(segment, offset);
    if (address - 0xA0000u < 0x10000u) {
      vga_.WriteByte(static_cast<uint16_t>(address), value);
      return;
    }
    if (address >= kRomStart) return;                      // ROM is read-only
    if (address - 0xB0000u < 0x10000u) ++screen_changes_;  // text, CGA and Hercules memory
    memory_[address] = value;
  }
  // Fast paths with the effect of the Pokes and Peeks they stand for.
  // `count` Pokes of `value` at segment:offset, offset + 1, ... (offsets wrap in the segment).
  void PokeRun(uint16_t segment, uint16_t offset, uint8_t value, int count) {
    if (const auto planes_offset = WithinPlanes(segment, offset, count)) {
      vga_.WriteRun(*planes_offset, value, count);
      return;
    }
    for (int i = 0; i < count; ++i) Poke(segment, static_cast<uint16_t>(offset + i), value);
  }
  // Pokes of values[0], values[1], ... at segment:offset, offset + 1, ...
  void PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* values, int count) {
    if (const auto planes_offset = WithinPlanes(segment, offset, count)) {
      vga_.WriteBlock(*planes_offset, values, count);
      return;
    }
    for (int i = 0; i < count; ++i) Poke(segment, static_cast<uint16_t>(offset + i), values[i]);
  }
  // The four plane bytes of A000:offset as the drawing layer reads them: graphics index 4,
  // then read map select 0..3, each followed by a read (plane p's byte in bits 8p..8p+7).
  uint32_t PeekFourPlanes(uint16_t offset) { return vga_.ReadFourPlanes(offset); }
  uint16_t PeekW(uint16_t segment, uint16_t offset);
  void PokeW(uint16_t segment, uint16_t offset, uint16_t value);
  uint32_t PeekDW(uint16_t segment, uint16_t offset);

  // ---- Program side: interrupts ----
  void Int10(Regs& regs);  // BIOS video
  void Int33(Regs& regs);  // mouse driver (functions 0..5, 15h..17h)

  // ---- Program side: keyboard, bell, clock ----
  // A key read without waiting: "" when none, one character, or "\0" + scan code.
  std::string InKey();
  void Bell();
  // Seconds since midnight at the resolution of the timer tick; a poll.
  double TimeOfDay();

  // ---- Program side: DOS ----
  DosError DosOpen(std::string_view name, DosAccess access, int& handle);
  // An existing file is replaced by a new, empty one (its other links keep their content).
  DosError DosCreate(std::string_view name, int& handle);
  // Creates a new file; kFileExists when the name is held by anything (a file, a folder, ...).
  DosError DosCreateNew(std::string_view name, int& handle);
  DosError DosRead(int handle, std::span<uint8_t> buffer, size_t& count);
  DosError DosWrite(int handle, std::span<const uint8_t> bytes, size_t& count);
  DosError DosSeek(int handle, int64_t offset, int origin, uint32_t& position);
  DosError DosClose(int handle);
  DosError DosDelete(std::string_view name);
  // Renames; an existing regular file of the new name is replaced in one step, which is what
  // safe writes (a new file put in place of the old one when complete) rely on.
  // The replaced file's permissions are kept.
  DosError DosRename(std::string_view from, std::string_view to);
  // The host file a DOS name stands for now, and a rename onto exactly that file (kFileNotFound
  // when it is gone or another file stands in its place).
  std::optional<DosFileId> DosIdentify(std::string_view name);
  DosError DosReplace(std::string_view from, const DosFileId& target);
  DosError DosFindFirst(std::string_view pattern, uint8_t attributes, DosDirEntry& entry);
  DosError DosFindNext(DosDirEntry& entry);
  std::string DosCommandLine() const;
  // Runs a command line through the command interpreter (DIR, NAME.EXE) and waits for it.
  void DosExecute(std::string_view command_line);
  // The return code of the last command line run (errorlevel): nonzero when DIR failed to
  // write its output file.
  uint8_t DosReturnCode() const;

  // ---- Program side: what the front ends record ----
  // Every text primitive reports what it draws (code page 437 bytes) for the text log.
  void LogText(int y, int column, std::string_view cp437);
  // The exit status that applies when the program is ended from outside while it waits for
  // the key of one of its own ends (2), or 0 when it runs normally.
  void SetEndingStatus(int status) { ending_status_ = status; }
  int ending_status() const { return ending_status_; }

  // ---- Host side ----
  Host& host() { return *host_; }
  Vga& vga() { return vga_; }
  Keyboard& keyboard() { return *keyboard_; }
  MouseDriver& mouse() { return *mouse_; }
  DosDrive& drive() { return *drive_; }
  CommandInterpreter& commands() { return *commands_; }
  const PcConfig& config() const { return config_; }
  // Appends the text log to this file (nullptr: none).
  void SetTextLog(TextLog* log) { text_log_ = log; }
  TextLog* text_log() { return text_log_; }
  uint8_t video_mode() const { return video_mode_; }
  // The screen as the monitor shows it; the mouse pointer is not part of it.
  void Render(Frame& frame) const;
  // Moves whenever what Render() shows may have changed (video memory, palette, DAC, mode);
  // equal counts mean an equal picture.
  uint64_t display_changes() const { return vga_.changes() + screen_changes_; }
  // The last complete line the BIOS teletype printed since the last mode set (code page 437),
  // or the line being printed when none is complete: what an end of the program printed.
  const std::string& shown_line() const { return shown_line_.empty() ? typing_line_ : shown_line_; }
  // Raw memory for the host and tests (the 1 MB address space outside the planes).
  std::span<uint8_t> memory() { return {memory_.data(), memory_.size()}; }

  static constexpr uint32_t kRomStart = 0xC0000;

 private:
  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) * 16u + offset) & 0xFFFFFu;
  }
  // Where `count` (> 0) bytes from segment:offset lie in the planes, when all of them do and
  // the offsets do not wrap in the segment on the way.
  static std::optional<uint16_t> WithinPlanes(uint16_t segment, uint16_t offset, int count) {
    const uint32_t planes_offset = Linear(segment, offset) - 0xA0000u;
    if (count <= 0 || planes_offset >= 0x10000u ||
        static_cast<uint32_t>(count) > 0x10000u - planes_offset ||
        static_cast<uint32_t>(count) > 0x10000u - offset) {
      return std::nullopt;
    }
    return static_cast<uint16_t>(planes_offset);
  }
  void PollBiosData(uint32_t address);
  void SetMode(uint8_t mode);
  void SetMode(uint8_t mode, bool clear);

  // Memory by linear address (wrapping at 1 MB) without the poll of the BIOS data.
  uint8_t PeekRaw(uint32_t address);
  void PokeRaw(uint32_t address, uint8_t value) {
    address &= 0xFFFFFu;
    Poke(static_cast<uint16_t>(address >> 4), static_cast<uint16_t>(address & 15), value);
  }
  // Clock and keyboard flags in the BIOS data area.
  uint32_t Ticks() const;
  void RefreshClock();
  void InstallRom();
  void InstallBiosData();
  bool UsesMonoCrt() const;
  bool IsHercules() const;
  // Video BIOS parts (bios_video.cpp, teletype.cpp).
  bool AdapterHasMode(uint8_t mode) const;
  bool HasPaletteRegisters() const;
  bool HasDac() const;
  void PaletteFunction(Regs& regs);
  void EgaInformation(Regs& regs);
  void DisplayCombination(Regs& regs);
  void Teletype(uint8_t character, uint8_t colour);
  void TeletypeString(std::string_view cp437);
  void KeepShownLine(uint8_t character);
  void WriteCharacters(uint8_t character, uint8_t colour, uint16_t count, bool with_attribute);
  void DrawCharacter(const VideoMode& info, int row, int column, uint8_t character, uint8_t colour);
  void ScrollUpOneRow(const VideoMode& info);
  void ScrollText(uint8_t lines, uint8_t attribute, uint16_t upper_left, uint16_t lower_right);

  PcConfig config_;
  Host* host_;
  Vga vga_;
  Zeroed<uint8_t> memory_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<DosDrive> drive_;
  std::unique_ptr<CommandInterpreter> commands_;
  TextLog* text_log_ = nullptr;
  uint8_t video_mode_ = 0x03;
  int ending_status_ = kExitOk;
  uint32_t hercules_reads_ = 0;
  uint64_t screen_changes_ = 0;
  std::string shown_line_, typing_line_;
};

namespace detail {
extern Pc* g_machine;
}
// The PC the program runs on. Start-up and tests install one with MachineScope. Inline: the
// pixel loops fetch it for every pixel.
inline Pc& Machine() {
  return *detail::g_machine;
}

class MachineScope {
 public:
  explicit MachineScope(Pc& pc);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Pc* previous_;
};

}  // namespace hw

#include "front/import_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "front/module_loader.h"
#include "hw/dos_names.h"
#include "hw/exit_status.h"
#include "hw/host_file_write.h"
#include "import/import.h"

// Linked into a program that carries the import itself (the tests do); the program takes it from
// its module instead, so that runs without an import never map the readers' libraries.
extern "C" void grafmess_import_image(const image_import::ImportRequest& request,
                                      image_import::ImportResult& result) __attribute__((weak));
extern "C" void grafmess_open_image(const image_import::ImportRequest& request,
                                    image_import::OpenedImage& opened) __attribute__((weak));
extern "C" void grafmess_import_decoded(const image_import::ImportRequest& request,
                                        const image_import::DecodedImage& image,
                                        image_import::ImportResult& result) __attribute__((weak));
extern "C" void grafmess_stop_rendering() __attribute__((weak));

namespace front {
namespace {

// A progress line is shown only for imports that take longer than this.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr const char* kClearToEnd = "\033[K";

constexpr const char* kExtension = ".PCX";
// How often a dropped picture looks for a free name again when others keep taking it first.
constexpr int kNameAttempts = 100;
// How long a dropped picture waits for an import that holds the folder's names.
constexpr auto kDropWait = std::chrono::milliseconds(2000);
constexpr const char* kFolderBusy = "the folder is busy";

std::string CornerText(const image_import::ImportResult& result, const std::string& shown_name) {
  std::string text = shown_name;
  for (const image_import::PixelPosition& p : result.corners) {
    text += " " + std::to_string(p.column) + "," + std::to_string(p.row);
  }
  return text;
}

// What was found of the chart's frame, in the image's coordinates with two decimals.
std::string FrameLine(const image_import::ImportResult& result) {
  if (!result.frame) return "grafmess: no chart frame found; the whole image is used\n";
  std::string text = "grafmess: chart frame at ";
  char number[32];
  for (size_t i = 0; i < result.frame->size(); ++i) {
    const image_import::Point p = (*result.frame)[i];
    std::snprintf(number, sizeof number, "%s%.2f,%.2f", i == 0 ? "" : ",", p.x, p.y);
    text += number;
  }
  return text + " (chart " + std::to_string(result.chart) + " of " + std::to_string(result.charts) +
         ")\n";
}

// The import's code, loaded on the first import; nullptr with the reason in `error`.
image_import::ImportEntry FindImport(std::string& error) {
  if (grafmess_import_image != nullptr) return grafmess_import_image;
  static image_import::ImportEntry loaded = nullptr;
  if (loaded == nullptr) {
    loaded = reinterpret_cast<image_import::ImportEntry>(
        LoadModuleEntry(kImportModule, image_import::kImportEntry, error));
  }
  return loaded;
}

// An entry of the import's module, `linked` where the program carries the import itself; loaded
// on the first call for it.
template <typename Entry>
Entry FindEntry(Entry linked, const char* name, Entry& loaded, std::string& error) {
  if (linked != nullptr) return linked;
  if (loaded == nullptr)
    loaded = reinterpret_cast<Entry>(LoadModuleEntry(kImportModule, name, error));
  return loaded;
}

// Puts a ready picture in place under its name, or the first free one of its series. `announce`
// runs once the name is known and before the put; false from it puts nothing. A `dropped` picture's
// name nobody has seen yet: it takes the next free one when another program takes its name first.
// Whether it was put, with the name as the host spells it (UTF-8) or why not in `text`.
// `put_name` is the DOS name it was put under.
template <typename Announce>
bool PutPicture(hw::DosDrive& drive, image_import::ImportResult& result, bool force, bool dropped,
                std::string& text, std::string& put_name, const Announce& announce,
                std::chrono::milliseconds wait = kDropWait) {
  // Other imports of this program wait from the choice of a name to the put, so that none
  // takes a name another has chosen and printed. A window waits only briefly on an import whose
  // line is slow to go out, and then leaves the folder to it.
  const hw::NameLock lock =
      drive.LockNames(dropped ? std::optional<std::chrono::milliseconds>(wait) : std::nullopt);
  if (lock.busy()) {
    text = kFolderBusy;
    return false;
  }
  const bool derived = result.name.empty();
  bool announced = false;
  for (int attempt = 0;; ++attempt) {
    const std::string name = derived ? drive.FreeName(result.series_base, kExtension) : result.name;
    const std::string shown = hw::dos::HostNameOf(name);
    const hw::DosDrive::Holder holder = drive.HolderOf(name);
    // A name of the series that another program took since it was found free gives way to the
    // next free one, for as long as no line has announced it.
    const bool may_move_on = derived && (dropped || !announced) && attempt < kNameAttempts;
    if (holder != hw::DosDrive::Holder::kNothing && may_move_on) continue;
    if (holder == hw::DosDrive::Holder::kOther) {
      text = "cannot write " + shown + ": it is not a regular file";
      return false;
    }
    if (holder == hw::DosDrive::Holder::kFile && !force) {
      text = shown + " exists; --force replaces it";
      return false;
    }
    if (!announced) {
      // Once the name is announced only another file taking it may stop the put: what the
      // replacement takes over of the old file is given now.
      if (force && holder == hw::DosDrive::Holder::kFile) {
        if (const int error_number = drive.TakeOverFrom(result.picture, name); error_number != 0) {
          text = "cannot write " + shown + ": " + std::strerror(error_number);
          return false;
        }
      }
      if (!announce(shown)) return false;
      announced = true;
    }
    int error_number = 0;
    const hw::Placement placement = force ? hw::Placement::kReplace : hw::Placement::kNew;
    switch (drive.Commit(result.picture, name, placement, error_number)) {
      case hw::PutOutcome::kPut:
        text = shown;
        put_name = name;
        return true;
      case hw::PutOutcome::kNotAFile:
        if (may_move_on) continue;
        text = "cannot write " + shown + ": it is not a regular file";
        return false;
      case hw::PutOutcome::kFailed:
        text = "cannot write " + shown + ": " + std::strerror(error_number);
        return false;
      case hw::PutOutcome::kNameTaken:
        break;
    }
    // Another program took the name after the look. A name already announced is not taken
    // back by a different one.
    if (!may_move_on) {
      text = shown + " was taken by another file meanwhile; nothing is written";
      return false;
    }
  }
}

image_import::CornerSource SourceOf(const CornerChoice& choice) {
  if (choice.corners) return image_import::CornerSource::kGiven;
  switch (choice.word) {
    case ImportOptions::Corners::kAuto:
      return image_import::CornerSource::kFound;
    case ImportOptions::Corners::kWhole:
      return image_import::CornerSource::kWhole;
    case ImportOptions::Corners::kUnsaid:
      break;
  }
  return image_import::CornerSource::kFoundOrWhole;
}

std::string CornerNumbers(const std::array<double, 8>& numbers) {
  std::string text;
  char number[32];
  for (size_t i = 0; i < numbers.size(); ++i) {
    std::snprintf(number, sizeof number, "%s%.2f", i == 0 ? "" : ",", numbers[i]);
    text += number;
  }
  return text;
}

// The line written whole to standard output, as a script reads it; 0 or the errno.
int PrintLine(const std::string& line) {
  std::cout.flush();
  size_t written = 0;
  return hw::host::WriteAll(STDOUT_FILENO,
                            {reinterpret_cast<const uint8_t*>(line.data()), line.size()}, written);
}

}  // namespace

int RunImport(const Options& options) {
  const ImportOptions& o = options.import;
  // A usage error comes first, whatever else would stop the run.
  std::error_code error;
  const std::filesystem::path folder = options.dir.empty() ? "." : options.dir;
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << "grafmess: no such folder: " << options.dir << "\n";
    return hw::kExitUsage;
  }
  // A reader that went away is a line that cannot be written, and the run ends as any such run
  // does, leaving nothing; a SIGPIPE would end it before it cleans up.
  signal(SIGPIPE, SIG_IGN);
  // The picture goes in only once its line is out; a closed standard output would be taken
  // by the first file opened, the folder's or the picture's.
  if (fcntl(STDOUT_FILENO, F_GETFD) < 0) {
    std::cerr << "grafmess: standard output is closed; the picture's line cannot be written, so "
                 "nothing is written\n";
    return hw::kExitFailed;
  }
  hw::DosDrive drive(folder);
  std::string load_error;
  const image_import::ImportEntry import_image = FindImport(load_error);
  if (import_image == nullptr) {
    std::cerr << "grafmess: cannot load the import: " << load_error << "\n";
    return hw::kExitFailed;
  }
  const auto start = std::chrono::steady_clock::now();
  image_import::ImportRequest request{o.image,   &drive,   o.corners, o.page, o.page_dpi,
                                      o.colours, o.dither, o.output,  nullptr};
  request.corner_source = SourceOf({o.corners, o.corners_word});
  request.chart = o.chart;
  // The progress line is for a person at a terminal; scripts read one line on each stream.
  bool shown = false;
  if (isatty(STDERR_FILENO) != 0) {
    request.progress = [&](const char* stage) {
      if (std::chrono::steady_clock::now() - start <= kQuietTime) return;
      std::cerr << "\rgrafmess: " << o.image << ": " << stage << "..." << kClearToEnd << std::flush;
      shown = true;
    };
  }
  image_import::ImportResult result;
  import_image(request, result);
  if (shown) std::cerr << "\r" << kClearToEnd;
  switch (result.status) {
    case image_import::ImportStatus::kReady: {
      std::string text, put_name;
      int print_error = 0;
      const bool put =
          PutPicture(drive, result, o.force, false, text, put_name, [&](const std::string& name) {
            print_error = PrintLine(CornerText(result, name) + "\n");
            return print_error == 0;
          });
      if (put) {
        if (result.frame_searched) std::cerr << FrameLine(result);
        return hw::kExitOk;
      }
      if (print_error != 0) {
        text = "cannot write the picture's line to standard output: " +
               std::string(std::strerror(print_error)) + "; nothing is written";
      }
      std::cerr << "grafmess: " << text << "\n";
      return hw::kExitFailed;
    }
    case image_import::ImportStatus::kBadName:
      std::cerr << "grafmess: " << result.reason << "\n";
      return hw::kExitUsage;
    case image_import::ImportStatus::kUnusable:
      std::cerr << "grafmess: " << o.image << ": " << result.reason << "\n";
      return hw::kExitUnusableImage;
    case image_import::ImportStatus::kNotWritten:
      break;
  }
  std::cerr << "grafmess: " << result.reason << "\n";
  return hw::kExitFailed;
}

std::optional<CornerChoice> ParseCornerChoice(const std::string& text) {
  if (text == "auto") return CornerChoice{std::nullopt, ImportOptions::Corners::kAuto};
  if (text == "whole") return CornerChoice{std::nullopt, ImportOptions::Corners::kWhole};
  const auto corners = ParseCorners(text);
  if (!corners) return std::nullopt;
  return CornerChoice{corners, ImportOptions::Corners::kUnsaid};
}

FolderImport ImportIntoFolder(const std::filesystem::path& file, hw::DosDrive& drive,
                              const CornerChoice& choice) {
  FolderImport outcome;
  std::string load_error;
  const image_import::ImportEntry import_image = FindImport(load_error);
  if (import_image == nullptr) {
    outcome.text = "cannot load the import: " + load_error;
    return outcome;
  }
  image_import::ImportRequest request = FolderRequest(file, choice);
  request.drive = &drive;
  image_import::ImportResult result;
  import_image(request, result);
  return PutImport(result, drive, choice, kDropWait);
}

image_import::ImportRequest FolderRequest(const std::filesystem::path& file,
                                          const CornerChoice& choice) {
  image_import::ImportRequest request;
  request.image = file;
  request.corners = choice.corners;
  request.corner_source = SourceOf(choice);
  return request;
}

FolderImport PutImport(image_import::ImportResult& result, hw::DosDrive& drive,
                       const CornerChoice& choice, std::chrono::milliseconds wait) {
  FolderImport outcome;
  outcome.text = result.reason;
  if (result.status != image_import::ImportStatus::kReady) return outcome;
  if (choice.corners) {
    outcome.corners = CornerNumbers(*choice.corners);
  } else if (result.frame) {
    std::array<double, 8> numbers{};
    for (size_t i = 0; i < result.frame->size(); ++i) {
      numbers[2 * i] = (*result.frame)[i].x;
      numbers[2 * i + 1] = (*result.frame)[i].y;
    }
    outcome.corners = CornerNumbers(numbers);
  } else {
    outcome.corners = "whole";
  }
  outcome.put = PutPicture(
      drive, result, false, true, outcome.text, outcome.dos_name,
      [](const std::string&) { return true; }, wait);
  outcome.busy = !outcome.put && outcome.text == kFolderBusy;
  return outcome;
}

std::string PreparedFailure(image_import::ImportResult& result, hw::DosDrive& drive,
                            int error_number) {
  const std::string name =
      result.name.empty() ? drive.FreeName(result.series_base, kExtension) : result.name;
  return "cannot write " + hw::dos::HostNameOf(name) + ": " + std::strerror(error_number);
}

std::optional<ViewEntries> FindViewEntries(std::string& error) {
  static image_import::OpenEntry open = nullptr;
  static image_import::ImportDecodedEntry import_decoded = nullptr;
  static image_import::StopRenderingEntry stop = nullptr;
  ViewEntries entries;
  entries.open = FindEntry<image_import::OpenEntry>(grafmess_open_image, image_import::kOpenEntry,
                                                    open, error);
  entries.import_decoded = FindEntry<image_import::ImportDecodedEntry>(
      grafmess_import_decoded, image_import::kImportDecodedEntry, import_decoded, error);
  entries.stop = FindEntry<image_import::StopRenderingEntry>(
      grafmess_stop_rendering, image_import::kStopRenderingEntry, stop, error);
  if (entries.open == nullptr || entries.import_decoded == nullptr || entries.stop == nullptr)
    return std::nullopt;
  return entries;
}

std::string DropTitleText(const std::filesystem::path& file, const FolderImport& outcome) {
  return "GRAFMESS - " + file.filename().string() +
         (outcome.put ? " imported as " : " not imported: ") + outcome.text;
}

}  // namespace front

// ChoosePicture: lists the folder's PCX files through DIR into FILELIST.TMP and lets the user
// pick one in the selection list.
#include "picture/chooser.h"

#include <array>
#include <cstdint>
#include <optional>

#include "gfx/dos_file.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "hw/cp437.h"
#include "hw/pc.h"
#include "picture/chooser_listing.h"
#include "status/status.h"
#include "ui/input_codes.h"
#include "ui/msgbox.h"
#include "ui/scrtools.h"
#include "ui/vertmenu.h"

namespace picture {
namespace {

constexpr int kListRow = 5, kListColumn = 15, kListBottomRow = 29;
constexpr int kMessageRow = 10, kMessageColumn = 10, kMessageWidth = 30;
constexpr const char* kNothingToChoose = "NO";
constexpr const char* kStartPicture = "GRAFMESS.PIC";
constexpr int kFileListNames = 10;

void ShowMessage(const std::string& cp437) {
  gfx::Locate(kMessageRow, kMessageColumn);
  ui::MSGBOX(cp437, kMessageWidth);
  std::string key;
  ui::WaitKeyOrClick(key);
  ui::MSGBOX("", kMessageWidth);
}

std::string FolderMessage(const char* what) {
  return hw::Cp437(std::string("Die Dateiliste FILELIST.TMP ") + what);
}

// The listing file, made before DIR runs: a folder where it cannot be made (read-only, a
// read-only FILELIST.TMP) is found here, before a stale listing could be read instead. Where
// something other than a file holds FILELIST.TMP (a folder, a link), the next free of
// FILELIS1.TMP ... FILELIS9.TMP serves. "" when none can be made.
std::string CreateFileList() {
  hw::Pc& pc = hw::Machine();
  return gfx::CreateUnderFreeName(
      kFileListNames,
      [](int n) {
        return n == 0 ? std::string(kFileList) : "FILELIS" + std::to_string(n) + ".TMP";
      },
      [&](const std::string& name) {
        // A listing file already there is reused: emptied, as DIR's redirection would.
        hw::DosDirEntry entry;
        const bool is_file = pc.DosFindFirst(name, hw::kAttrAllFiles, entry) == hw::DosError::kNone;
        int handle = -1;
        hw::DosError error = is_file ? pc.DosCreate(name, handle) : pc.DosCreateNew(name, handle);
        if (error == hw::DosError::kNone) error = pc.DosClose(handle);
        return error;
      });
}

// Runs DIR into the listing file; false when DIR could not write it whole (a full disk), since
// such a listing must not read as a folder without pictures.
bool WriteFileList(const std::string& name) {
  hw::Pc& pc = hw::Machine();
  pc.DosExecute("DIR *.PCX > " + name);
  return pc.DosReturnCode() == 0;
}

std::optional<std::string> ReadFileList(const std::string& name) {
  hw::Pc& pc = hw::Machine();
  int handle = -1;
  if (pc.DosOpen(name, hw::DosAccess::kRead, handle) != hw::DosError::kNone) {
    return std::nullopt;
  }
  std::string text;
  std::array<uint8_t, 4096> chunk{};
  size_t count = 0;
  hw::DosError error = hw::DosError::kNone;
  while ((error = pc.DosRead(handle, chunk, count)) == hw::DosError::kNone && count > 0) {
    text.append(reinterpret_cast<const char*>(chunk.data()), count);
  }
  pc.DosClose(handle);
  if (error != hw::DosError::kNone) return std::nullopt;
  return text;
}

// The chooser's part of the status, from the list's first wait for a key to the choice.
class WaitingChoice {
 public:
  explicit WaitingChoice(const std::vector<std::string>& entries) {
    std::vector<std::string>& list = status::Writable().chooser_list;
    list.clear();
    for (size_t i = 1; i < entries.size() && !entries[i].empty(); ++i)
      list.push_back(FileNameOfEntry(entries[i]));
  }
  ~WaitingChoice() { status::Writable().chooser_list.clear(); }
  WaitingChoice(const WaitingChoice&) = delete;
  WaitingChoice& operator=(const WaitingChoice&) = delete;
};

std::string Pick(std::vector<std::string>& entries) {
  int sel = 0;
  int state = 1;
  std::string key;
  const WaitingChoice waiting(entries);
  do {
    int max_row = kListBottomRow;
    ui::VERTMENU(entries, sel, static_cast<int>(kEntryWidth), max_row, key, state);
  } while (state != ui::kMenuChosen);
  const bool cancelled = key == ui::CharacterKey(hw::ascii::kEscape);
  const std::string chosen = cancelled ? std::string() : entries[size_t(sel)];
  int max_row = kListBottomRow;
  state = ui::kMenuClose;
  ui::VERTMENU(entries, sel, static_cast<int>(kEntryWidth), max_row, key, state);
  gfx::MouseHide();
  return cancelled ? kStartPicture : FileNameOfEntry(chosen);
}

}  // namespace

std::string ChoosePicture() {
  const double start = gfx::Timer();
  gfx::Locate(1, 1);
  const std::string file_list = CreateFileList();
  const bool created = !file_list.empty();
  const bool written = created && WriteFileList(file_list);
  gfx::MouseShow();
  const std::optional<std::string> listing = written ? ReadFileList(file_list) : std::nullopt;
  if (!listing) {
    ShowMessage(FolderMessage(!created   ? "konnte nicht angelegt werden"
                              : !written ? "konnte nicht geschrieben werden"
                                         : "konnte nicht gelesen werden"));
    gfx::MouseHide();
    return kNothingToChoose;
  }
  gfx::Locate(kListRow, kListColumn);
  std::vector<std::string> entries = EntryTable(SplitLines(*listing));
  if (entries.size() < 2 || entries[1].empty()) {
    ShowMessage(
        hw::Cp437("Es existieren keine Scannerbilddateien *.PCX für das Programm GRAFMESS 1.0 im "
                  "aktuellem Verzeichnis"));
    gfx::MouseHide();
    return kNothingToChoose;
  }
  ui::PauseAndFlushKeys(start);
  return Pick(entries);
}

}  // namespace picture

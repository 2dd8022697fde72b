// The corner view in the window: an image dropped on it or given to --open is opened off the
// window's thread, shown with its four corner handles in place of the program's screen, and on
// Enter imported from what was decoded, again off the window's thread; the picture is put into
// the folder on the window's own thread, beside the program's use of the drive.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "front/background_work.h"
#include "front/corner_view.h"
#include "front/import_command.h"
#include "front/window_display.h"
#include "hw/dos_drive.h"
#include "hw/pc.h"

namespace front {

// The outcome of an import from the view at the foot of the program's panel, over what is
// there: "Imported as NAME.PCX" or why not (UTF-8).
void DrawImportNotice(hw::Frame& panel, const std::string& utf8);

class WindowCorner {
 public:
  // Starts opening `file`; the picture goes into `drive`'s folder.
  WindowCorner(std::filesystem::path file, const ViewEntries& entries, hw::DosDrive& drive);
  // A page still rendering is stopped; work still under way is left to end by itself.
  ~WindowCorner();
  WindowCorner(const WindowCorner&) = delete;
  WindowCorner& operator=(const WindowCorner&) = delete;

  enum class Stage { kOpening, kView, kImporting };
  Stage stage() const { return stage_; }
  // While work is under way the window looks for its end often.
  bool busy() const { return stage_ != Stage::kView; }

  // How the view ended: left (Esc) or failed before it was shown, or imported.
  struct End {
    bool left = false;
    FolderImport outcome;
  };
  // Takes what the work brought; the end, once there is one.
  std::optional<End> Poll(std::chrono::steady_clock::time_point now);

  // The view's keys (Tab, the arrows, Enter, Esc; while opening, Esc alone); the rest do nothing.
  // The pointer in pixels of the drawn view (640x480), its left button only.
  void Key(WindowKey key, bool shift);
  void Press(double x, double y);
  void Move(double x, double y);
  void Release();

  // Whether the drawing changed since it was drawn last.
  bool changed() const { return changed_; }
  // The view, 640x480, and the panel beside it (nullptr when the panel is off: the view then
  // holds a small magnifier of its own).
  void Draw(hw::Frame& view, hw::Frame* panel);
  // The window's title for the stage.
  std::string Title() const;

  const CornerView* view() const { return view_ ? &*view_ : nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Opened;
  struct Imported {
    image_import::ImportResult result;
    int prepare_error = 0;
    bool abandoned = false;  // the window went first: nothing was prepared
  };
  // What the import's thread may touch of the drive only while the window is there.
  struct DriveHold {
    std::mutex mutex;
    hw::DosDrive* drive = nullptr;
  };
  void StartImport();
  void MakeBase();
  void DrawView(hw::Frame& view, bool inset) const;
  void DrawPanel(hw::Frame& panel) const;

  std::filesystem::path file_;
  ViewEntries entries_;
  hw::DosDrive& drive_;
  std::shared_ptr<DriveHold> hold_;
  Stage stage_ = Stage::kOpening;
  std::optional<BackgroundWork<std::shared_ptr<const Opened>>> opening_;
  std::optional<BackgroundWork<Imported>> importing_;
  std::shared_ptr<const Opened> opened_;
  std::optional<CornerView> view_;
  ViewFit fit_;
  hw::Frame base_;       // the image fitted into the view, drawn once
  std::string message_;  // why the last Enter imported nothing
  // A picture waiting for another import to let the folder's names go.
  std::optional<Imported> ready_;
  CornerChoice choice_;
  std::optional<std::chrono::steady_clock::time_point> put_since_;
  bool changed_ = true;
  bool left_ = false;  // Esc while the image was being opened
};

}  // namespace front

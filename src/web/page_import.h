// Images the person opens in the browser tab: a 640x480 PCX, or a file that is no image, goes
// into the folder as it is; any other image opens the corner view, which the page draws from
// the model here and whose keys and pointer it hands over, and Enter imports it into the
// folder as the native import does, under the first free name of its series.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "front/corner_view.h"
#include "hw/dos_drive.h"
#include "import/decoded_image.h"
#include "import/import.h"

namespace web {

// Whether a file from the person's disk opens the corner view: an image the import reads here
// (PNG, BMP, GIF, a PCX of another size than 640x480). Anything else goes in as it is.
bool OpensTheView(std::span<const uint8_t> file);

class PageImport {
 public:
  explicit PageImport(hw::DosDrive& drive) : drive_(drive) {}

  bool open() const { return view_.has_value(); }
  // Decodes the file here, or takes the pixels the page decoded, and opens the view; a file
  // that cannot be used is named on the page with the reason.
  void OpenFile(std::span<const uint8_t> file, const std::string& name);
  void OpenPixels(image_import::DecodedImage image, const std::string& name);

  // Takes the images the page decoded while no view is open, and the view's input while one
  // is; Enter imports, Esc closes the view and writes nothing.
  void Service();

  // The DOS name of the picture imported last, once.
  std::optional<std::string> TakeImported();

  // Where the view is drawn in the 640x480 canvas: the image as large as fits, a margin kept.
  static front::ViewFit FitOf(const front::CornerView& view);

 private:
  void Open(image_import::OpenedImage opened, const std::string& name);
  void ShowState();
  void ShowPreview();
  void Close();
  // Imports with the view's corners; false when the import refuses them.
  bool Import();

  hw::DosDrive& drive_;
  std::optional<front::CornerView> view_;
  image_import::DecodedImage image_;
  std::string name_;  // the file's name on the person's disk
  std::optional<std::string> imported_;
  // The preview follows the handles, though not at every step of a drag.
  bool preview_due_ = false;
  double preview_ms_ = 0;
};

}  // namespace web

// The program's folder in the browser: kept in the page's storage between visits, seeded with
// the start picture and the sample charts, filled from the person's disk, listed in the page.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hw/dos_drive.h"
#include "web/page_import.h"

namespace web {

// The host name under which a file chosen on the person's disk goes into a folder holding
// `host_names` (sorted by bytes): a valid 8.3 name as it is, any other name the alias the DOS
// drive would give it, so it keeps that alias. Whether a file holds that name already is the
// caller's question.
std::string UploadHostName(const std::vector<std::string>& host_names, const std::string& name);

class BrowserFolder {
 public:
  // The folder must be mounted: its files are written through a drive that holds it from here.
  BrowserFolder(std::filesystem::path folder, std::filesystem::path samples)
      : folder_(std::move(folder)), samples_(std::move(samples)), drive_(folder_) {}

  const std::filesystem::path& path() const { return folder_; }
  hw::DosDrive& drive() { return drive_; }
  // Where the images among the chosen files go (the corner view); without it, every file goes
  // in as it is.
  void SetImport(PageImport* import) { import_ = import; }
  // Copies each sample file the folder lacks into it.
  void Seed();
  // Takes in the chosen files (an image only while no corner view is open: it opens one),
  // answers a request to clear the folder, and shows the listing in the page whenever the
  // folder changed. A file whose name the folder holds already gets the first free name of
  // its series (NAME~1.EXT, ...), and the page says so.
  void Service();

 private:
  std::vector<std::string> HostNames() const;
  void TakeUpload(const std::vector<uint8_t>& bytes, const std::string& name);
  void Clear();
  void ShowWhenChanged();

  std::filesystem::path folder_;
  std::filesystem::path samples_;
  hw::DosDrive drive_;
  PageImport* import_ = nullptr;
  std::string shown_;  // the state of the folder the page shows
};

}  // namespace web

// Choosing a newly imported picture in the running program as a person would: "Datei" /
// "Diagramm einlesen" from the main menu, then the picture's entry in the file chooser. The
// hosts ask for one key at a time and deliver it as any other; each key waits until the program
// has taken the one before it, since the menu and the chooser flush keys typed ahead.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front/keys.h"
#include "status/status.h"

namespace front {

class PictureChoice {
 public:
  // `dos_name` as the chooser lists it (NAME.PCX).
  explicit PictureChoice(std::string dos_name) : name_(std::move(dos_name)) {}

  // Whether the program is where a choice can start: waiting in its main menu.
  static bool CanStart(const status::ProgramStatus& now) { return now.main_menu; }

  // Called on each poll of the program: the key to deliver now, if any. `keys_taken` says the
  // keyboard buffer is empty.
  std::optional<BiosKey> Next(const status::ProgramStatus& now, bool keys_taken);

  // The choice's last key went out, or it was given up.
  bool done() const { return stage_ == Stage::kDone; }
  // Given up: the program was not where the keys lead, for longer than a person would wait.
  bool gave_up() const { return gave_up_; }

  // How many polls a step waits for the program before the choice is given up.
  static constexpr int64_t kMostWaitPolls = 60'000;

 private:
  enum class Stage : uint8_t { kMenu, kChooser, kList, kDone };

  std::optional<BiosKey> Take();
  void GiveUp();

  std::string name_;
  Stage stage_ = Stage::kMenu;
  std::vector<BiosKey> keys_;  // those of the stage, in order
  size_t next_ = 0;
  bool polled_since_key_ = true;
  int64_t waited_ = 0;
  bool gave_up_ = false;
};

// The keys from the open menu title `menu` to the chooser: the shorter way round to "Datei",
// its first entry, Enter.
std::vector<BiosKey> KeysToChooser(int menu);

// The keys from the chooser's first entry to `dos_name` in `list`, and Enter; nothing when the
// list lacks it.
std::optional<std::vector<BiosKey>> KeysToEntry(const std::vector<std::string>& list,
                                                const std::string& dos_name);

}  // namespace front

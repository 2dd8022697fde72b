/*
 * Turns a picture's name into the key presses that pick it, handed out one at a time by Next. The
 * keys of a stage wait in keys_ and leave through Take, which moves on to the next stage after the
 * last one. When the program is elsewhere or a step waits too long, the choice gives up, and that
 * ends it as well.
 */
#include "front/picture_choice.h"

#include <algorithm>

namespace front {
namespace {

constexpr int kMenuTitles = 5;  // the system menu and four more
constexpr int kFileMenu = 1;

BiosKey Named(const char* name) {
  return *KeyFromName(name);
}

// The shorter way round a ring of `count` places from `from` to `to`.
void Steps(int from, int to, int count, const char* forward, const char* back,
           std::vector<BiosKey>& keys) {
  // C++ remainders can be negative, hence the added count, which must not be 0. On 5 places from 3
  // to 1: -2 becomes 3 ahead, more than the 2 back, so two back keys. A tie goes forward.
  const int ahead = ((to - from) % count + count) % count;
  const bool forwards = ahead <= count - ahead;
  const int steps = forwards ? ahead : count - ahead;
  keys.insert(keys.end(), static_cast<size_t>(steps), Named(forwards ? forward : back));
}

}  // namespace

std::vector<BiosKey> KeysToChooser(int menu) {
  std::vector<BiosKey> keys;
  Steps(std::clamp(menu, 0, kMenuTitles - 1), kFileMenu, kMenuTitles, "Right", "Left", keys);
  keys.push_back(Named("Home"));
  keys.push_back(Named("Enter"));
  return keys;
}

std::optional<std::vector<BiosKey>> KeysToEntry(const std::vector<std::string>& list,
                                                const std::string& dos_name) {
  const auto found = std::find(list.begin(), list.end(), dos_name);
  // A name that was found also means that the list is not empty, as Steps needs for its division.
  if (found == list.end()) return std::nullopt;
  std::vector<BiosKey> keys;
  Steps(0, static_cast<int>(found - list.begin()), static_cast<int>(list.size()), "Down", "Up",
        keys);
  keys.push_back(Named("Enter"));
  return keys;
}

std::optional<BiosKey> PictureChoice::Next(const status::ProgramStatus& now, bool keys_taken) {
  // The poll right after a key is not ready even if the buffer is already empty, so the next key
  // goes out two polls later at the earliest.
  const bool ready = keys_taken && polled_since_key_;
  polled_since_key_ = true;
  if (stage_ == Stage::kDone) return std::nullopt;
  if (++waited_ > kMostWaitPolls) {
    GiveUp();
    return std::nullopt;
  }
  if (!ready) return std::nullopt;
  switch (stage_) {
    case Stage::kMenu:
      if (keys_.empty()) {
        if (!CanStart(now)) return std::nullopt;
        keys_ = KeysToChooser(now.menu);
      } else if (!now.main_menu) {
        // The menu was left before its keys were all taken.
        GiveUp();
        return std::nullopt;
      }
      return Take();
    case Stage::kChooser: {
      if (now.chooser_list.empty()) return std::nullopt;
      const auto keys = KeysToEntry(now.chooser_list, name_);
      if (!keys) {
        GiveUp();
        return std::nullopt;
      }
      keys_ = *keys;
      // Set before Take: for the first entry Enter is the one key, so Take goes straight to kDone,
      // which a later assignment would undo.
      stage_ = Stage::kList;
      return Take();
    }
    case Stage::kList:
      if (now.chooser_list.empty()) {
        GiveUp();
        return std::nullopt;
      }
      return Take();
    case Stage::kDone:
      break;
  }
  return std::nullopt;
}

std::optional<BiosKey> PictureChoice::Take() {
  const BiosKey key = keys_[next_++];
  polled_since_key_ = false;
  waited_ = 0;
  if (next_ == keys_.size()) {
    keys_.clear();
    next_ = 0;
    stage_ = stage_ == Stage::kMenu ? Stage::kChooser : Stage::kDone;
  }
  return key;
}

void PictureChoice::GiveUp() {
  stage_ = Stage::kDone;
  gave_up_ = true;
}

}  // namespace front

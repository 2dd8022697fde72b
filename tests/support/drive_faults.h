// The drive's faults as the tests script them: the next creation fails, the disk is full after
// so many bytes, something happens just before a put.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "hw/dos_drive.h"
#include "hw/dos_faults.h"

namespace test {

class ScriptedFaults : public hw::DriveFaults {
 public:
  // The next file creation fails (once, with access denied).
  void FailCreates(bool fail) { fail_ = fail; }
  // Writes fail with a full disk once `budget` more bytes have been written.
  void LimitWrites(std::optional<uint64_t> budget) { budget_ = budget; }
  void BeforeReplace(std::function<void()> hook) { hook_ = std::move(hook); }

  bool FailCreate() override { return std::exchange(fail_, false); }
  std::optional<uint64_t> WriteBudget() const override { return budget_; }
  void Wrote(uint64_t bytes) override {
    if (budget_) *budget_ -= bytes;
  }
  void BeforePut() override {
    if (hook_) hook_();
  }

 private:
  bool fail_ = false;
  std::optional<uint64_t> budget_;
  std::function<void()> hook_;
};

// The scripted faults of `drive`, put in its way at the first call; they last as long as it.
inline ScriptedFaults& FaultsOf(hw::DosDrive& drive) {
  if (auto* faults = dynamic_cast<ScriptedFaults*>(hw::InstalledFaults(drive))) return *faults;
  auto faults = std::make_unique<ScriptedFaults>();
  ScriptedFaults& installed = *faults;
  hw::InstallFaults(drive, std::move(faults));
  return installed;
}

}  // namespace test

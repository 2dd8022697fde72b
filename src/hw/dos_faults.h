// Faults a test puts in the way of the DOS drive's host calls, to see that each failure leaves
// the folder as it was. Only tests install them; a drive without them runs as it always does.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

namespace hw {

class DosDrive;

class DriveFaults {
 public:
  virtual ~DriveFaults() = default;
  // Whether this file creation fails (access denied).
  virtual bool FailCreate() = 0;
  // How many more bytes the disk takes; nullopt: no limit.
  virtual std::optional<uint64_t> WriteBudget() const = 0;
  virtual void Wrote(uint64_t bytes) = 0;
  // Runs between the check of a target and the put onto it (Replace, Commit), as a change from
  // outside could.
  virtual void BeforePut() = 0;
};

// Puts `faults` in the way of `drive` for as long as the drive lasts, or until replaced.
void InstallFaults(DosDrive& drive, std::unique_ptr<DriveFaults> faults);
DriveFaults* InstalledFaults(DosDrive& drive);

}  // namespace hw

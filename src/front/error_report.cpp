#include "front/error_report.h"

#include <iostream>

#include "hw/colours.h"
#include "hw/cp437.h"
#include "hw/text_log.h"

namespace front {

std::string RuntimeErrorName(int code) {
  switch (code) {
    case hw::kIllegalFunctionCall:
      return "Funktionsaufruf unzulässig";
    case hw::kBadFileName:
    case 64:
      return "Ungültiger Dateiname";
    case hw::kFileNotFound:
      return "Datei nicht gefunden";
    case hw::kDeviceIoError:
      return "Gerätefehler";
    case hw::kDiskFull:
      return "Datenträger voll";
    case hw::kPermissionDenied:
      return "Zugriff verweigert";
    case hw::kPathNotFound:
      return "Pfad nicht gefunden";
    default: {
      std::string text = "Fehler ";  // appended, not concatenated: GCC 12 warns falsely
      return text += std::to_string(code);
    }
  }
}

int ReportRuntimeFault(hw::Pc& pc, int code) {
  const std::string name = RuntimeErrorName(code);
  std::cerr << "grafmess: " << name << "\n";
  // The report goes through the BIOS like any DOS program's last words; a host that ends the
  // run meanwhile (a script used up) must not hide the status of the error.
  try {
    hw::Regs regs;
    regs.ax = 0x0003;
    pc.Int10(regs);
    for (char c : hw::Cp437(name + "\r\n")) {
      regs.ax = hw::Word(0x0E, static_cast<uint8_t>(c));
      regs.bx = hw::kLightGrey;  // page 0
      pc.Int10(regs);
    }
  } catch (const hw::ProgramExit&) {
  } catch (const hw::RuntimeFault&) {
  }
  if (pc.text_log() != nullptr) pc.text_log()->Flush();
  return hw::kExitErrorEnd;
}

}  // namespace front

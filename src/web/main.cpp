// grafmess in a browser tab: the program on its emulated PC, with the page's canvas, keyboard,
// mouse and a folder in the browser's storage. The page mounts and loads that folder before
// this starts; a program that ends is started again at the next key or click.
#include <memory>

#include "front/error_report.h"
#include "front/local_time.h"
#include "hw/text_log.h"
#include "shell/grafmess.h"
#include "web/browser_folder.h"
#include "web/page_bridge.h"
#include "web/web_host.h"

namespace {

// Where the page mounts the stored folder and where the build puts the sample files.
constexpr const char* kFolder = "/grafmess";
constexpr const char* kSamples = "/samples";
constexpr const char* kTextLog = "/tmp/text.log";

void RunOnce(web::BrowserFolder& folder, web::WebHost& host) {
  hw::PcConfig config;
  config.folder = folder.path();
  config.companions = true;  // the manual and the introduction screen
  config.start_seconds = front::LocalTimeOfDay();
  hw::Pc pc(config, &host);
  std::unique_ptr<hw::TextLog> text_log;
  if (web::TextLogWanted()) text_log = std::make_unique<hw::TextLog>(kTextLog);
  pc.SetTextLog(text_log.get());
  host.Start();
  {
    hw::MachineScope scope(pc);
    try {
      shell::RunGrafmess();
    } catch (const hw::ProgramExit&) {
    } catch (const hw::RuntimeFault& fault) {
      front::ReportRuntimeFault(pc, fault.code);
    }
  }
  if (text_log) text_log->Flush();
  host.WaitForRestart(pc);
}

}  // namespace

int main() {
  web::BrowserFolder folder(kFolder, kSamples);
  folder.Seed();
  folder.Service();
  web::WebHost host(folder);
  for (;;) RunOnce(folder, host);
}

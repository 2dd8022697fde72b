// The program's status as the hosts read it, followed through a whole session: the menu, a
// picture chosen, the calibration's steps, measuring and its save dialog, planimetry and its
// result.
#include "status/status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "hw/cp437.h"
#include "hw/keyboard.h"
#include "shell/grafmess.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

using status::CalibrationStep;
using status::Command;
using status::Pick;
using status::SaveStage;

// The fields of the status a host reads, in a form a table of steps can spell out.
struct Seen {
  Command command = Command::kNone;
  bool main_menu = false;
  Pick pick = Pick::kNone;
  CalibrationStep calibration_step = CalibrationStep::kNone;
  SaveStage save_stage = SaveStage::kNone;
  bool calibrated = false;
  std::string picture;
  bool table_begun = false;
  std::string planimetry_result;

  bool operator==(const Seen&) const = default;
};

Seen SeenNow() {
  const status::ProgramStatus& s = status::Current();
  return {s.command,      s.main_menu, s.pick,        s.calibration_step, s.save_stage,
          s.calibrated(), s.picture,   s.table_begun, s.planimetry_result};
}

void PrintTo(const Seen& s, std::ostream* out) {
  *out << "command " << static_cast<int>(s.command) << (s.main_menu ? ", main menu" : "")
       << ", pick " << static_cast<int>(s.pick) << ", calibration step "
       << static_cast<int>(s.calibration_step) << ", save stage " << static_cast<int>(s.save_stage)
       << (s.calibrated ? ", calibrated" : "") << ", picture " << s.picture
       << (s.table_begun ? ", table begun" : "") << ", result \"" << s.planimetry_result << "\"";
}

// The program on the test machine with input at moments of the virtual clock, as a script
// delivers it, and the status noted at named moments in between.
class StatusSession : public testing::Test {
 protected:
  static constexpr int64_t kGapMs = 500;

  StatusSession()
      : folder_(test::FreshTestFolder("grafmess_status_")),
        machine_(Config(folder_), {.poll_limit = 600'000}) {
    test::PcxFields header;
    header.palette = test::EgaPalette();
    test::WriteBytes(folder_ / "grafmess.pic", test::PlainPcx(0, header));
    test::WriteBytes(folder_ / "CHART.PCX", test::PlainPcx(15, header));
    machine_.host.OnPoll([this](hw::Pc& pc) {
      while (!timed_.empty() && timed_.begin()->first <= machine_.host.elapsed_ms()) {
        const auto event = std::move(timed_.begin()->second);
        timed_.erase(timed_.begin());
        event(pc);
      }
    });
  }
  ~StatusSession() override {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }

  static hw::PcConfig Config(const std::filesystem::path& folder) {
    hw::PcConfig config;
    config.folder = folder;
    return config;
  }

  void At(int64_t after_ms, std::function<void(hw::Pc&)> event) {
    next_ms_ += after_ms;
    timed_.emplace(next_ms_, std::move(event));
  }
  void Key(char c) {
    At(kGapMs, [c](hw::Pc& pc) { test::TestHost::PushKey(pc, c); });
  }
  void Type(const std::string& text) {
    for (const char c : text) Key(c);
  }
  void Scan(uint8_t scan) {
    At(kGapMs, [scan](hw::Pc& pc) { test::TestHost::PushScan(pc, scan); });
  }
  // A left click held for 50 ms, a second before the next event: a pick's mark pause is over.
  void Click(int x, int y) {
    At(kGapMs, [x, y](hw::Pc& pc) {
      pc.mouse().HostMove(x, y);
      pc.mouse().HostButton(0, true);
    });
    At(50, [](hw::Pc& pc) { pc.mouse().HostButton(0, false); });
    next_ms_ += 2 * kGapMs - 50;
  }
  void Note(const std::string& step) {
    At(kGapMs, [this, step](hw::Pc&) { seen_.emplace_back(step, SeenNow()); });
  }

  // Runs the program until it ends; its exit status.
  int Run() {
    try {
      shell::RunGrafmess();
    } catch (const hw::ProgramExit& exit) {
      return exit.status;
    }
  }

  std::filesystem::path folder_;
  test::TestMachine machine_;
  std::multimap<int64_t, std::function<void(hw::Pc&)>> timed_;
  int64_t next_ms_ = 0;
  std::vector<std::pair<std::string, Seen>> seen_;
};

TEST_F(StatusSession, FollowsTheCommandsThroughTheirSteps) {
  Note("main menu");
  Scan(hw::scan::kRight);  // Datei, its first entry: a picture is chosen
  Key('\r');
  Note("chooser open");
  Key('\r');
  Note("picture chosen");
  Scan(hw::scan::kRight);  // Diagramm, "Kalibrieren"
  Key('\r');
  Note("instructions");
  Key('\r');
  Note("origin");
  Click(100, 400);
  Note("abscissa");
  Click(500, 400);
  Note("ordinate");
  Click(100, 50);
  Note("values");
  // The value fields are typed over their " 0": 0 and 10 on x, 0 and 100 on y, both linear.
  for (const std::string value : {"0", "10", "0", "100"}) {
    Type(value);
    Scan(hw::scan::kDelete);
    Key('\r');
  }
  Type("\r\r\r");
  Note("calibrated");
  Scan(hw::scan::kDown);  // "Messen"
  Key('\r');
  Note("measuring");
  Click(300, 225);
  Note("second point");
  Key('\x1b');
  Note("save name");
  Type("m1\r");
  Note("saved");
  Key('\r');
  Note("measured");
  Scan(hw::scan::kDown);  // "Planimetrieren", below "Messen": the menu is back at its first entry
  Scan(hw::scan::kDown);
  Key('\r');
  Note("planimetry");
  for (const auto& [x, y] : {std::pair{100, 100}, {300, 100}, {300, 200}}) Click(x, y);
  Key('\x1b');
  Key('\r');  // the filled outline
  Note("result");
  Key('\r');
  Note("planimetry over");
  Scan(hw::scan::kRight);  // "Ende", its only entry
  Scan(hw::scan::kRight);
  Key('\r');
  ASSERT_EQ(Run(), 0);

  // Length 200 of 400 pixels of 0 to 10, height 100 of 350 of 0 to 100; the area a little
  // above the triangle's half of 5 x 28.6, as the outline's own pixels count as inside.
  const std::string area = hw::Cp437("Länge: 5  Höhe: 28.6  Diagonale: 29.03377  Fläche: 71.85572");
  const std::string start = "grafmess.pic", chart = "CHART.PCX";
  constexpr bool kYes = true, kNo = false;
  using enum Command;
  using C = CalibrationStep;
  using S = SaveStage;
  // clang-format off
  const std::vector<std::pair<std::string, Seen>> expected{
      // step               command        menu  pick             calibration     save        calibrated picture table begun result
      {"main menu",       {kNone,          kYes, Pick::kNone,     C::kNone,         S::kNone,      kNo,  start, kNo,  ""}},
      {"chooser open",    {kOpenPicture,   kNo,  Pick::kNone,     C::kNone,         S::kNone,      kNo,  start, kNo,  ""}},
      {"picture chosen",  {kNone,          kYes, Pick::kNone,     C::kNone,         S::kNone,      kNo,  chart, kNo,  ""}},
      {"instructions",    {kCalibrate,     kNo,  Pick::kNone,     C::kInstructions, S::kNone,      kNo,  chart, kNo,  ""}},
      {"origin",          {kCalibrate,     kNo,  Pick::kOrigin,   C::kOrigin,       S::kNone,      kNo,  chart, kNo,  ""}},
      {"abscissa",        {kCalibrate,     kNo,  Pick::kAbscissa, C::kAbscissa,     S::kNone,      kNo,  chart, kNo,  ""}},
      {"ordinate",        {kCalibrate,     kNo,  Pick::kOrdinate, C::kOrdinate,     S::kNone,      kNo,  chart, kNo,  ""}},
      {"values",          {kCalibrate,     kNo,  Pick::kNone,     C::kValues,       S::kNone,      kNo,  chart, kNo,  ""}},
      {"calibrated",      {kNone,          kYes, Pick::kNone,     C::kNone,         S::kNone,      kYes, chart, kNo,  ""}},
      {"measuring",       {kMeasure,       kNo,  Pick::kMeasuring, C::kNone,        S::kNone,      kYes, chart, kYes, ""}},
      {"second point",    {kMeasure,       kNo,  Pick::kMeasuring, C::kNone,        S::kNone,      kYes, chart, kYes, ""}},
      {"save name",       {kMeasure,       kNo,  Pick::kNone,     C::kNone,         S::kName,      kYes, chart, kYes, ""}},
      {"saved",           {kMeasure,       kNo,  Pick::kNone,     C::kNone,         S::kSaved,     kYes, chart, kYes, ""}},
      {"measured",        {kNone,          kYes, Pick::kNone,     C::kNone,         S::kNone,      kYes, chart, kYes, ""}},
      {"planimetry",      {kPlanimeter,    kNo,  Pick::kPlanimetry, C::kNone,       S::kNone,      kYes, chart, kYes, ""}},
      {"result",          {kPlanimeter,    kNo,  Pick::kNone,     C::kNone,         S::kNone,      kYes, chart, kYes, area}},
      {"planimetry over", {kNone,          kYes, Pick::kNone,     C::kNone,         S::kNone,      kYes, chart, kYes, area}},
  };
  // clang-format on
  ASSERT_EQ(seen_.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen_[i].first, expected[i].first);
    EXPECT_EQ(seen_[i].second, expected[i].second) << expected[i].first;
  }
  // The calibration the clicks and values made, as the transformation uses it.
  const status::CalibrationRecord calibration{100, 500, 79, 429, 0, 10, 0, 100, 0, 0, 0, 0};
  EXPECT_EQ(status::Current().calibration, calibration);
}

// A run that ends while the menu is up (the window closed, the script ran out) leaves no menu in
// the status.
TEST_F(StatusSession, AnEndInTheMenuLeavesTheMenu) {
  Note("main menu");
  At(kGapMs, [](hw::Pc&) { throw hw::ProgramExit{hw::kExitOk}; });
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_TRUE(seen_[0].second.main_menu);
  EXPECT_FALSE(status::Current().main_menu);
}

// The status is module state: a fresh run (a new test machine) meets it as the program starts.
TEST(StatusReset, AFreshRunStartsFromTheStartStatus) {
  status::ProgramStatus& s = status::Writable();
  s.command = Command::kMeasure;
  s.main_menu = true;
  s.pick = Pick::kMeasuring;
  s.save_stage = SaveStage::kSaved;
  s.calibration.RightValue = 10;
  s.picture = "CHART.PCX";
  s.table_begun = true;
  s.planimetry_result = "x";
  const test::TestMachine machine;
  EXPECT_EQ(SeenNow(), (Seen{Command::kNone, false, Pick::kNone, CalibrationStep::kNone,
                             SaveStage::kNone, false, "grafmess.pic", false, ""}));
  EXPECT_EQ(status::Current().calibration, status::CalibrationRecord{});
}

}  // namespace

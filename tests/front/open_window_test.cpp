// Which window system the window opens on: the modules tried in order, a missing one giving
// way to the next, and the reason told when none opens.
#ifdef GRAFMESS_SDL_MODULE
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "front/window.h"
#include "support/scoped_env.h"

namespace front {
namespace {

struct ModulesCase {
  std::optional<std::string> display, wayland, sdl_driver;
  std::vector<std::string> modules;
};

TEST(WindowSystemModules, X11FirstOnlyWhereAnXDisplayIsSetAndSdlIsNotAskedFor) {
  const std::vector<std::string> both{kX11Module, kSdlModule}, sdl{kSdlModule};
  const ModulesCase cases[] = {
      {":0", std::nullopt, std::nullopt, both},
      {":0", "wayland-0", std::nullopt, both},
      {":0", std::nullopt, "x11", sdl},
      {"", std::nullopt, std::nullopt, sdl},
      {std::nullopt, "wayland-0", std::nullopt, sdl},
      {std::nullopt, std::nullopt, "dummy", sdl},
  };
  for (const ModulesCase& c : cases) {
    const auto value = [](const std::optional<std::string>& v) { return v ? v->c_str() : nullptr; };
    const test::ScopedEnv display("DISPLAY", value(c.display));
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", value(c.wayland));
    const test::ScopedEnv driver("SDL_VIDEODRIVER", value(c.sdl_driver));
    EXPECT_EQ(WindowSystemModules(), c.modules)
        << "DISPLAY=" << c.display.value_or("(unset)")
        << " SDL_VIDEODRIVER=" << c.sdl_driver.value_or("(unset)");
  }
}

const WindowSettings kSettings{1, false, "", 0, false, ""};

TEST(OpenWindowOn, AMissingModuleGivesWayToTheNext) {
  const test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  std::string error;
  const auto window = OpenWindowOn({kX11Module, GRAFMESS_SDL_MODULE}, kSettings, error);
  EXPECT_TRUE(window) << error;
}

TEST(OpenWindowOn, TellsWhyTheLastModuleThatLoadedFailed) {
  const test::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  std::string error;
  EXPECT_FALSE(OpenWindowOn({GRAFMESS_SDL_MODULE, kX11Module}, kSettings, error));
  EXPECT_NE(error.find("no-such-driver"), std::string::npos) << "not SDL's reason but: " << error;
}

#ifdef GRAFMESS_X11_MODULE
// The window system tried first is the one the display names: when it cannot reach it, its
// reason says why, not the fallback's.
TEST(OpenWindowOn, TellsWhyTheFirstModuleThatLoadedFailed) {
  const test::ScopedEnv display("DISPLAY", ":4711");
  const test::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  std::string error;
  EXPECT_FALSE(OpenWindowOn({GRAFMESS_X11_MODULE, GRAFMESS_SDL_MODULE}, kSettings, error));
  EXPECT_EQ(error, "cannot connect to the X display :4711");
}

// Nor when the fallback is installed but cannot even be loaded.
TEST(OpenWindowOn, AFallbackThatCannotLoadKeepsTheFirstReason) {
  const std::filesystem::path broken =
      std::filesystem::path(testing::TempDir()) /
      ("grafmess-broken-window-" + std::to_string(getpid()) + ".so");
  std::ofstream(broken) << "not a shared library";
  const test::ScopedEnv display("DISPLAY", ":4711");
  std::string error;
  EXPECT_FALSE(OpenWindowOn({GRAFMESS_X11_MODULE, broken.string()}, kSettings, error));
  EXPECT_EQ(error, "cannot connect to the X display :4711");
  std::filesystem::remove(broken);
}
#endif

TEST(OpenWindowOn, WithNoModuleThereSaysWhichIsMissing) {
  std::string error;
  EXPECT_FALSE(OpenWindowOn({kX11Module}, kSettings, error));
  EXPECT_NE(error.find(kX11Module), std::string::npos) << error;
}

}  // namespace
}  // namespace front
#endif

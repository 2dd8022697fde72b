// grafmess.pic: the start picture. It tells a newcomer how to begin, in the standard palette.
// Text rows 1 and 30 stay empty: the menu bar and the status line lie over them.
#include <cmath>
#include <string>

#include "big_text.h"
#include "chart.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "samples.h"

namespace samples {

namespace {

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kGrey = 7, kDarkGrey = 8,
              kLightBlue = 9, kLightCyan = 11, kYellow = 14, kWhite = 15;

int Word(int background, int foreground) {
  return background << 8 | foreground;
}

void Text(int row, int column, const char* utf8, int colour) {
  gfx::GText(row, column, hw::Cp437(utf8), colour);
}

// A framed panel with a drop shadow to the lower right.
void Panel(int x1, int y1, int x2, int y2, int face) {
  gfx::GBox(x1 + 6, y1 + 6, x2 + 6, y2 + 6, kBlack);
  gfx::GBox(x1, y1, x2, y2, kWhite);
  gfx::GBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
}

// A small digitised diagram: grid, curve, measured points marked as the program marks them,
// and the crosshair on the last one.
void DecorativeChart() {
  Panel(432, 36, 607, 155, kWhite);
  const Chart chart{{0, 10, 452, 592, false}, {0, 1, 140, 52, false}};
  std::vector<double> xs, ys;
  for (int i = 0; i <= 10; i += 2) xs.push_back(i);
  for (int i = 0; i <= 4; ++i) ys.push_back(i / 4.0);
  DrawGridX(chart, xs, kGrey);
  DrawGridY(chart, ys, kGrey);
  gfx::GLine(452, 140, 596, 140, kBlack);
  gfx::GLine(452, 140, 452, 48, kBlack);
  std::vector<PointD> curve;
  for (int i = 0; i <= 50; ++i) {
    const double t = i / 5.0;
    curve.push_back(chart.Pixel(t, 0.5 + 0.42 * std::sin(t * 0.9) * std::exp(-t / 12)));
  }
  DrawCurve(curve, kRed);
  for (int i : {5, 15, 25, 35}) {
    const int x = Round(curve[static_cast<size_t>(i)].x);
    const int y = Round(curve[static_cast<size_t>(i)].y);
    gfx::GLine(x - 4, y, x + 4, y, kGreen);
    gfx::GLine(x, y - 4, x, y + 4, kGreen);
  }
  const int x = Round(curve[45].x);
  const int y = Round(curve[45].y);
  gfx::GLine(437, y, 602, y, kCyan);
  gfx::GLine(x, 41, x, 150, kCyan);
}

void Step(int row, const char* number, const char* utf8) {
  Text(row, 9, number, Word(kGrey, kRed));
  Text(row, 12, utf8, Word(kGrey, kBlack));
}

}  // namespace

void DrawTitlePicture() {
  gfx::GBox(0, 0, 639, 479, kBlue);
  gfx::GFrame(8, 22, 631, 457, kLightBlue);
  gfx::GFrame(11, 25, 628, 454, kLightBlue);

  const std::string title = hw::Cp437("GRAFMESS");
  BigText(43, 39, title, 6, 5, kBlack);
  BigText(40, 36, title, 6, 5, kYellow);
  const std::string subtitle = hw::Cp437("Diagramme digitalisieren");
  BigText(42, 126, subtitle, 2, 2, kBlack);
  BigText(40, 124, subtitle, 2, 2, kWhite);
  gfx::GTextOver(162, 6, hw::Cp437("Messwerte aus gescannten PCX-Diagrammen"), kLightCyan);
  DecorativeChart();

  Panel(40, 196, 599, 415, kGrey);
  Text(14, 8, "So beginnen Sie:", Word(kGrey, kBlue));
  gfx::GLine(56, 225, 191, 225, kDarkGrey);
  Step(16, "1.", "Datei / Diagramm einlesen: ein PCX-Bild wählen");
  Step(18, "2.", "Diagramm / Kalibrieren: drei Bezugspunkte anklicken");
  Step(19, "", "   (Ursprung, Abszisse rechts unten, Ordinate links oben)");
  Step(21, "3.", "Diagramm / Messen: Punkte anklicken, Esc beendet");
  Text(23, 12, "Menü: Maus oder Alt und Pfeiltasten", Word(kGrey, kBlue));
  Text(25, 12, "Beispiele (PCX): LINEAR  LOGX  SLANTED  LINE2  INDIKAT", Word(kGrey, kBlack));
}

}  // namespace samples

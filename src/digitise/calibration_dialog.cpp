#include "digitise/calibration_dialog.h"

#include <array>
#include <string>

#include "digitise/calibration.h"
#include "gfx/gfx.h"
#include "hw/cp437.h"
#include "ui/geditor.h"
#include "ui/number_text.h"
#include "ui/panel.h"
#include "ui/scrtools.h"

namespace digitise {
namespace {

constexpr int kFieldColours = gfx::TextColours(hw::kBlack, hw::kWhite);
constexpr int kLabelColours = gfx::TextColours(hw::kYellow, hw::kLightBlue);
constexpr int kLabelColumn = 20;
constexpr int kFlushReads = 20;
constexpr int kValueFields = 4;
constexpr int kFields = 6;
constexpr int kFinal = kFields;  // the last field once more, not evaluated

struct Field {
  int row;
  int column;
  int width;
  const char* label;
};

constexpr std::array<Field, kFields> kLayout{{
    {7, 53, 10, "linker  Diagrammreferenzwert:"},
    {9, 53, 10, "rechter Diagrammreferenzwert:"},
    {11, 53, 10, "unterer Diagrammreferenzwert:"},
    {13, 53, 10, "oberer  Diagrammreferenzwert:"},
    {16, 48, 15, "Einteilung der Abzisse:      "},
    {18, 48, 15, "Einteilung der Ordinate:     "},
}};

const std::string kLinear = "LINEAR";
const std::string kLogarithmic = "LOGARITHMISCH";

class Dialog {
 public:
  Dialog() : c_(Calibration()) {
    for (int i = 0; i < kValueFields; ++i) SetValueText(i);
    text_[4] = c_.LogAbscissa == 0 ? kLinear : kLogarithmic;
    text_[5] = c_.LogOrdinate == 0 ? kLinear : kLogarithmic;
  }

  void DrawPanel() const {
    ui::DrawPanel(125, 75, 520, 313);
    for (const Field& f : kLayout) ui::InputFrame(f.row, f.column, f.width, 1, hw::kBlack);
    // The division labels end in blanks over the first cell of their fields, which the field
    // texts then cover again.
    for (const Field& f : kLayout) {
      gfx::GText(f.row, kLabelColumn, hw::Cp437(f.label), kLabelColours);
    }
    for (int i = 0; i < kFields; ++i) DrawField(i);
  }

  void Edit() {
    int step = 0;
    for (;;) {
      const int field = step == kFinal ? kFields - 1 : step;
      const Field& f = kLayout[static_cast<size_t>(field)];
      int key = 0;
      ui::InputField(text_[static_cast<size_t>(field)], f.row, f.column, f.width, key);
      if (key == ui::kKeyUp) {
        step = step == 0 ? kFinal : step - 1;
        continue;
      }
      if (step == kFinal) return;
      if (field < kValueFields) {
        EvaluateValue(field);
      } else {
        EvaluateDivision(field - kValueFields);
      }
      ++step;
    }
  }

  // Every forward path from a value field passes the division fields, but Up in the first
  // field reaches the end without them: the division rule is applied once more here.
  void CheckDivisions() {
    for (int axis = 0; axis < 2; ++axis) {
      if (Flag(axis) != 0 && !ValuesPositive(axis)) {
        Flag(axis) = 0;
        text_[static_cast<size_t>(kValueFields + axis)] = kLinear;
        DrawField(kValueFields + axis);
      }
    }
  }

 private:
  float& Value(int field) {
    switch (field) {
      case 0:
        return c_.LeftValue;
      case 1:
        return c_.RightValue;
      case 2:
        return c_.LowerValue;
      default:
        return c_.UpperValue;
    }
  }
  int16_t& Flag(int axis) { return axis == 0 ? c_.LogAbscissa : c_.LogOrdinate; }
  bool ValuesPositive(int axis) { return Value(2 * axis) > 0 && Value(2 * axis + 1) > 0; }
  static int Width(int field) { return kLayout[static_cast<size_t>(field)].width; }

  // The field text of a stored value, and what the field shows of it: a number text can be
  // longer than its field (" 1.2345E+07"), so the shown text is kept to recognise a field
  // the user left alone.
  void SetValueText(int field) {
    const auto i = static_cast<size_t>(field);
    text_[i] = ui::NumberText(Value(field));
    untouched_[i] = ui::FitText(text_[i], Width(field));
  }

  void EvaluateValue(int field) {
    const auto i = static_cast<size_t>(field);
    // A cut number text would read as another number; an unchanged field keeps its value.
    if (text_[i] != untouched_[i]) Value(field) = ui::ReadNumber(text_[i]);
    SetValueText(field);
    DrawField(field);
  }

  void EvaluateDivision(int axis) {
    const auto i = static_cast<size_t>(kValueFields + axis);
    const bool linear = text_[i].compare(0, kLinear.size(), kLinear) == 0;
    Flag(axis) = linear || !ValuesPositive(axis) ? 0 : 1;
    text_[i] = Flag(axis) == 0 ? kLinear : kLogarithmic;
    DrawField(kValueFields + axis);
  }

  void DrawField(int field) const {
    const Field& f = kLayout[static_cast<size_t>(field)];
    gfx::GText(f.row, f.column, ui::FitText(text_[static_cast<size_t>(field)], f.width),
               kFieldColours);
  }

  CalibrationRecord& c_;
  std::array<std::string, kFields> text_;
  std::array<std::string, kValueFields> untouched_;
};

}  // namespace

void RunCalibrationDialog() {
  ui::PreserveUiConfig(0);
  Dialog dialog;
  dialog.DrawPanel();
  dialog.Edit();
  dialog.CheckDivisions();
  ui::PreserveUiConfig(1);
  ui::DiscardKeys(kFlushReads);
}

}  // namespace digitise

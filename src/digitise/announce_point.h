// What measuring and planimetry do with every picked point: announce its diagram values in
// the information strip for a moment and append it to TABELLE.TMP.
#pragma once
#include <cstdint>

#include "digitise/points_table.h"

namespace digitise {

// The pause between two picks, so that one click is not taken twice.
inline constexpr double kBetweenPicksSeconds = 0.3;

// False when the table line could not be written.
bool AnnounceAndRecord(PointsTable& table, int number, int16_t x, int16_t y);

}  // namespace digitise

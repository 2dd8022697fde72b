// One run of every PCX reading path over arbitrary file bytes: the fuzz target and the replay
// of its findings share it.
#pragma once
#include <cstdint>
#include <span>

namespace fuzzing {

// Writes `file` as the picture FUZZ.PCX into a private folder and runs the header check and
// acceptance, the buffered display, the palette display (its ends of the program caught) and
// the window decoder over it. Waits for the user are answered by scripted keys. One machine
// serves every call, started over each time.
void RunPcxReaders(std::span<const uint8_t> file);

}  // namespace fuzzing

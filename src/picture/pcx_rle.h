// The one run-length loop all PCX decoders share; they differ only in where their bytes come
// from (a Source) and how they lay them out in video memory (a Sink).
#pragma once
#include <cstdint>

namespace picture::rle {

// Source: bool Lead(uint8_t&) takes a count or literal byte (a block may be refilled first);
// bool Data(uint8_t&) takes the data byte after a count, which is never refilled for.
// Both return false at the end of the data.
// Sink: void Put(uint8_t) stores one decoded byte; bool LineFull() tells whether the current
// plane line is complete; bool EndLine(bool test_end) starts the next one and, when asked,
// returns true at the end of the picture. A sink may also offer int PutRun(uint8_t, int): up
// to that many Puts, at least one and no further than the end of the line, returning how many,
// and void Finish(), called once the data or the picture ends, for what it still holds.
template <class Source, class Sink>
void DecodeRuns(Source& source, Sink& sink) {
  for (;;) {
    uint8_t lead = 0;
    if (!source.Lead(lead)) return;
    if (lead > 0xC0) {
      uint8_t data = 0;
      if (!source.Data(data)) return;
      const int count = lead - 0xC0;
      if constexpr (requires { sink.PutRun(data, count); }) {
        // The sink stores a run a line piece at a time, as the Puts below would.
        for (int k = 0; k < count;) {
          k += sink.PutRun(data, count - k);
          if (k < count && sink.LineFull()) sink.EndLine(false);
        }
      } else {
        for (int k = 0; k < count; ++k) {
          sink.Put(data);
          // A run carries on into the next plane or picture line.
          if (k + 1 < count && sink.LineFull()) sink.EndLine(false);
        }
      }
    } else {
      // C0h is a data byte, not an empty run.
      sink.Put(lead);
    }
    if (sink.LineFull() && sink.EndLine(true)) return;
  }
}

template <class Source, class Sink>
void Decode(Source& source, Sink& sink) {
  DecodeRuns(source, sink);
  if constexpr (requires { sink.Finish(); }) sink.Finish();
}

}  // namespace picture::rle

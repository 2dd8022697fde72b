// What the drawing layer keeps between calls, and its way back to a fresh run's values.
#pragma once

namespace gfx {

// The whole module's state as a fresh run starts with it.
void ResetModuleState();

// Each file's part.
void ResetMouseState();
void ResetPixelCacheState();
void ResetUiConfigState();

}  // namespace gfx

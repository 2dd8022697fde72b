// What the shell keeps between calls, and its way back to a fresh run's values.
#pragma once

namespace shell {

// The whole module's state as a fresh run starts with it.
void ResetModuleState();

// Each file's part.
void ResetMenuTablesState();
void ResetStatusLineState();

}  // namespace shell

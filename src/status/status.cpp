/*
 * Keeps the one record that both accessors return.
 */
#include "status/status.h"

namespace status {
namespace {

ProgramStatus g_status;

}  // namespace

const ProgramStatus& Current() {
  return g_status;
}

ProgramStatus& Writable() {
  return g_status;
}

void ResetModuleState() {
  // Assigned in place, so references to the record stay valid.
  g_status = {};
}

}  // namespace status

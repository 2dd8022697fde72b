// grafmess: the chart digitiser on its emulated PC, in a window or headless from a script.
#include "front/run.h"

int main(int argc, char** argv) {
  return front::Main(argc, argv);
}

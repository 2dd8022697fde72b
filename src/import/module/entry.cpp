// The import module's one entry point.
#include "import/import.h"

extern "C" void grafmess_import_image(const import::ImportRequest& request,
                                      import::ImportResult& result) {
  result = import::ImportImage(request);
}

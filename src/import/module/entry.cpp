// The import module's one entry point.
#include "import/import.h"

extern "C" void grafmess_import_image(const image_import::ImportRequest& request,
                                      image_import::ImportResult& result) {
  result = image_import::ImportImage(request);
}

// The import module's entry points.
#include "import/import.h"

// The names of these functions must stay the same as the strings in import.h by which the module
// is found. Each hands its answer back by assigning over the caller's object, so nothing held
// there before survives.
extern "C" void grafmess_import_image(const image_import::ImportRequest& request,
                                      image_import::ImportResult& result) {
  result = image_import::ImportImage(request);
}

extern "C" void grafmess_open_image(const image_import::ImportRequest& request,
                                    image_import::OpenedImage& opened) {
  opened = image_import::OpenImage(request);
}

extern "C" void grafmess_import_decoded(const image_import::ImportRequest& request,
                                        const image_import::DecodedImage& image,
                                        image_import::ImportResult& result) {
  result = image_import::ImportDecoded(request, image);
}

extern "C" void grafmess_stop_rendering() {
  image_import::StopRendering();
}

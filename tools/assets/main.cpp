// brakkel-assets: makes every file of the game's data folder.
//
//   brakkel-assets --out DIR --music DIR [--only images|sounds|tunes] [--image NAME]
//       writes the images at every resolution, the default font, the icon, the sound
//       effects, the instruments, the streamed tune and the tune images.
//   brakkel-assets --contact-sheet OUT.png [--data DIR] [--factor N] [--image NAME]
//       lays every frame of the slot images of one resolution on one sheet
//       for review.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "generators.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: brakkel-assets --out DIR --music DIR [--only images|sounds|tunes] [--image NAME]\n"
               "       brakkel-assets --contact-sheet OUT.png [--data DIR] [--factor 1|2|4] [--image NAME]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, music, only, sheet, data = "data", image;
  int factor = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--music" && hasValue) {
      music = argv[++i];
    } else if (arg == "--only" && hasValue) {
      only = argv[++i];
    } else if (arg == "--contact-sheet" && hasValue) {
      sheet = argv[++i];
    } else if (arg == "--data" && hasValue) {
      data = argv[++i];
    } else if (arg == "--factor" && hasValue) {
      factor = std::atoi(argv[++i]);
    } else if (arg == "--image" && hasValue) {
      image = argv[++i];
    } else {
      return usage();
    }
  }
  if (!sheet.empty()) return writeContactSheet(sheet, data, factor, image) ? 0 : 1;
  if (out.empty()) return usage();
  bool ok = true;
  if (only.empty() || only == "images") ok = generateImages(out, image) && ok;
  if (only.empty() || only == "sounds") ok = generateSounds(out, music) && ok;
  if (only.empty() || only == "tunes") ok = generateTunes(out, music) && ok;
  if (!ok) std::fprintf(stderr, "brakkel-assets: some files could not be made\n");
  return ok ? 0 : 1;
}

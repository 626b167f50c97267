#pragma once

// Where the ink is on sheets of labels: a PDF's pages as grey pixels (pdftoppm), and the
// box the ink of a region fills, for the tests of --sheet.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "printout/label_renderer.h"
#include "printout/sheet_template.h"
#include "support/temp_folder.h"

namespace lablox::test {

// A box of pixels, right and bottom excluded; empty when nothing is in it.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// The ink (darker than mid grey) of the image within the box (all of it by default).
inline PixelBox InkBox(const PageImage& image, PixelBox within = {0, 0, 1 << 30, 1 << 30}) {
  PixelBox ink{1 << 30, 1 << 30, 0, 0};
  for (int y = std::max(0, within.top); y < std::min(image.height, within.bottom); ++y) {
    for (int x = std::max(0, within.left); x < std::min(image.width, within.right); ++x) {
      if (image.pixels[static_cast<std::size_t>(y) * image.width + x] >= 128) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink.empty() ? PixelBox{} : ink;
}

// The inked pixels of the image outside every one of the boxes.
inline long InkOutside(const PageImage& image, const std::vector<PixelBox>& boxes) {
  long outside = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[static_cast<std::size_t>(y) * image.width + x] >= 128) continue;
      bool in = false;
      for (const PixelBox& b : boxes) {
        in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
      }
      outside += in ? 0 : 1;
    }
  }
  return outside;
}

// A place on the sheet in pixels, grown by the slack each way.
inline PixelBox PixelsOf(const SheetPlace& place, double dpi, int slack = 0) {
  return {static_cast<int>(std::floor(place.x * dpi)) - slack,
          static_cast<int>(std::floor(place.y * dpi)) - slack,
          static_cast<int>(std::ceil((place.x + place.width) * dpi)) + slack,
          static_cast<int>(std::ceil((place.y + place.height) * dpi)) + slack};
}

// A binary PGM as pdftoppm -gray writes it.
inline PageImage ReadPgm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  in.get();
  PageImage image;
  if (magic != "P5" || top != 255) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  in.read(reinterpret_cast<char*>(image.pixels.data()),
          static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

// The PDF's pages as poppler draws them, in grey at the resolution.
inline std::vector<PageImage> PdfPageImages(const std::filesystem::path& pdf, double dpi) {
  TempFolder folder("pdf-pages");
  const std::string command = "pdftoppm -gray -r " + std::to_string(static_cast<int>(dpi)) + " '" +
                              pdf.string() + "' '" + (folder / "page").string() + "'";
  std::vector<PageImage> pages;
  if (std::system(command.c_str()) != 0) return pages;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) pages.push_back(ReadPgm(file));
  return pages;
}

}  // namespace lablox::test

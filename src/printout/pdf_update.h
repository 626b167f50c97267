#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "printout/sheet_template.h"

namespace lablox {

// The objects every PDF of labels has at these numbers: the catalog, the root of the page
// tree and the document's information.
inline constexpr int kPdfCatalog = 1;
inline constexpr int kPdfPageTree = 2;
inline constexpr int kPdfInfo = 3;
inline constexpr int kPdfFirstFreeObject = 4;

// Numbers as PDF writes them, each followed by a blank (see AppendPdfNumber).
void AppendPdfNumbers(std::string& out, std::initializer_list<double> values, int decimals = 3);
// The operator that moves what follows this far right and down (inches); nothing for none.
std::string PdfMove(double right, double down);

// What one update of a growing PDF writes: its objects in order, the streams among them
// compressed together on the worker threads as it closes, then its bytes, and where each
// object starts in the file (it follows `base` bytes given before).
struct PdfUpdate {
  std::size_t base = 0;
  std::string out;  // the bytes, once closed
  std::vector<std::pair<int, std::size_t>> offsets;

  void Object(int number, std::string body);
  // A stream compressed quickly or well, its dictionary holding `dictionary` too.
  void Stream(int number, std::string data, bool quick = false, std::string dictionary = {});
  // The same with the data compressed already (see Deflated).
  void PackedStream(int number, std::string packed, std::string dictionary = {});
  // The same as Object and PackedStream with the bytes copied in at once, no string given:
  // objects copied one after another are kept together, so that a page's objects, written
  // for every page, take no allocation of their own.
  void CopiedObject(int number, std::string_view body);
  void CopiedPackedStream(int number, std::string_view packed, std::string_view dictionary = {});
  // An object laid out whole elsewhere (see LaidOutObject, LaidOutStream), on any thread,
  // by the time the update closes: until then `whole` stays where it is.
  void LaidOut(int number, const std::string* whole);
  // The file's first bytes: the header, the catalog and the information.
  void BeginDocument();
  // The closing part that makes the file a whole PDF: the cross-reference section of this
  // update's objects and the trailer, which points back to the last one (at `last_xref`,
  // none when `first`). Sets last_xref to this one's.
  void Close(bool first, int next_object, std::size_t& last_xref);

 private:
  struct Piece {
    enum class Kind { kBytes, kObject, kStream, kPacked, kCopied, kLaidOut };
    Kind kind = Kind::kBytes;
    int number = 0;
    std::string text;  // the bytes, the object's body, or the stream's dictionary entries
    std::string data;  // the stream's data, then the whole object
    bool quick = false;
    const std::string* whole = nullptr;  // a piece laid out elsewhere
  };
  // Compresses the streams, several at once, and lays the pieces out in order.
  void Pack();
  // The piece that takes copied objects, and where the next one starts.
  std::string& Copying(int number);
  std::vector<Piece> pieces_;
  // The copied objects' numbers and where each starts in its piece's text, piece by piece
  // (a piece of copied objects counts them in its number).
  std::vector<std::pair<int, std::size_t>> copied_;
};

// An object as a PDF file holds it, from its number to its "endobj".
std::string LaidOutObject(int number, std::string_view body);
// A stream object the same way, its data compressed quickly or well (see Deflated), or
// compressed already.
std::string LaidOutStream(int number, std::string_view data, bool quick,
                          std::string_view dictionary);
std::string LaidOutPackedStream(int number, std::string_view packed, std::string_view dictionary);

// The page tree of a growing PDF in three levels: the root (object kPdfPageTree), middle
// nodes of up to 64 leaves, and leaves of up to 64 pages. Only the root, the open middle
// node and the open leaf change as pages come, so what an update rewrites of the tree stays
// small: the root grows by one reference every 4,096 pages. Copied whole as a checkpoint.
class PdfPageTree {
 public:
  static constexpr std::size_t kPagesALeaf = 64;
  static constexpr std::size_t kLeavesAMiddle = 64;

  // The leaf that takes the next page, made as needed (a full one written its last time).
  int LeafForNewPage(PdfUpdate& update, int& next_object);
  void Add(int page) { leaf_kids_.push_back(page); }
  // Writes the blank page a document with nothing printed has, which the first real page
  // replaces: a sheet of the paper's size, or a 4 x 2 inch label without one.
  void AddBlankPage(PdfUpdate& update, int& next_object, const std::optional<SheetTemplate>& sheet);
  void DropBlank() {
    if (!blank_) return;
    leaf_kids_.clear();
    blank_ = false;
  }
  // Writes the open leaf, the open middle node and the root.
  void Write(PdfUpdate& update) const;
  std::size_t page_count() const {
    return (full_middles_.size() * kLeavesAMiddle + middle_kids_.size()) * kPagesALeaf +
           leaf_kids_.size();
  }

 private:
  void WriteLeaf(PdfUpdate& update) const;
  void WriteMiddle(PdfUpdate& update) const;
  std::vector<int> full_middles_;  // the root's kids but the last, each a full middle node
  int middle_ = 0;                 // the middle node that takes the next leaf
  std::vector<int> middle_kids_;   // its full leaves
  int leaf_ = 0;                   // the leaf that takes the next page
  std::vector<int> leaf_kids_;
  bool blank_ = false;
};

// What a growing PDF keeps of itself from one update to the next: the bytes given so far,
// where its last cross-reference section is, the next object's number and the page tree.
// Copied whole as a checkpoint.
struct GrowingPdf {
  std::size_t size = 0;
  std::size_t last_xref = 0;
  int next_object = kPdfFirstFreeObject;
  PdfPageTree tree;

  // Whether the document's first bytes have been given.
  bool started() const { return size > 0; }
  int NewObject() { return next_object++; }
  // The next update, the document's first bytes in it when none were given yet.
  PdfUpdate Begin();
  // The update closed (the page tree written, then the closing part), its bytes given.
  std::string Finish(PdfUpdate& update);
};

}  // namespace lablox

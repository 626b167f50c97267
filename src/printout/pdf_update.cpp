#include "printout/pdf_update.h"

#include <algorithm>

#include "printout/pdf_syntax.h"
#include "printout/worker_pool.h"

namespace lablox {

namespace {

constexpr double kPoints = 72;  // an inch

// A compressed stream's object up to its data.
void AppendStreamHead(std::string& out, int number, std::string_view dictionary,
                      std::size_t length) {
  out += std::to_string(number);
  out += " 0 obj\n<< ";
  out += dictionary;
  out += " /Length ";
  out += std::to_string(length);
  out += " /Filter /FlateDecode >>\nstream\n";
}

}  // namespace

void AppendPdfNumbers(std::string& out, std::initializer_list<double> values, int decimals) {
  for (double v : values) {
    AppendPdfNumber(out, v, decimals);
    out += ' ';
  }
}

std::string PdfMove(double right, double down) {
  if (right == 0 && down == 0) return {};
  std::string c = "1 0 0 1 ";
  AppendPdfNumbers(c, {right * kPoints, -down * kPoints});
  return c + "cm\n";
}

void PdfUpdate::Object(int number, std::string body) {
  pieces_.push_back({Piece::Kind::kObject, number, std::move(body), {}, false, nullptr});
}

void PdfUpdate::Stream(int number, std::string data, bool quick, std::string dictionary) {
  pieces_.push_back(
      {Piece::Kind::kStream, number, std::move(dictionary), std::move(data), quick, nullptr});
}

void PdfUpdate::PackedStream(int number, std::string packed, std::string dictionary) {
  pieces_.push_back(
      {Piece::Kind::kPacked, number, std::move(dictionary), std::move(packed), false, nullptr});
}

void PdfUpdate::LaidOut(int number, const std::string* whole) {
  pieces_.push_back({Piece::Kind::kLaidOut, number, {}, {}, false, whole});
}

std::string& PdfUpdate::Copying(int number) {
  if (pieces_.empty() || pieces_.back().kind != Piece::Kind::kCopied) {
    pieces_.push_back({Piece::Kind::kCopied, 0, {}, {}, false, nullptr});
  }
  Piece& p = pieces_.back();
  copied_.emplace_back(number, p.text.size());
  ++p.number;
  return p.text;
}

void PdfUpdate::CopiedObject(int number, std::string_view body) {
  std::string& bytes = Copying(number);
  bytes += std::to_string(number);
  bytes += " 0 obj\n";
  bytes += body;
  bytes += "\nendobj\n";
}

void PdfUpdate::CopiedPackedStream(int number, std::string_view packed,
                                   std::string_view dictionary) {
  std::string& bytes = Copying(number);
  AppendStreamHead(bytes, number, dictionary, packed.size());
  bytes += packed;
  bytes += "\nendstream\nendobj\n";
}

void PdfUpdate::BeginDocument() {
  // A binary comment, so that file transfers take it for what it is.
  pieces_.push_back({Piece::Kind::kBytes, 0, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", {}, false, nullptr});
  Object(kPdfCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
  Object(kPdfInfo, "<< /Title (Labels) /Creator (LABLOX) /Producer (LABLOX) >>");
}

std::string LaidOutObject(int number, std::string_view body) {
  const std::string n = std::to_string(number);
  std::string o;
  o.reserve(n.size() + body.size() + 16);
  o += n;
  o += " 0 obj\n";
  o += body;
  o += "\nendobj\n";
  return o;
}

std::string LaidOutPackedStream(int number, std::string_view packed, std::string_view dictionary) {
  const std::string n = std::to_string(number);
  const std::string length = std::to_string(packed.size());
  std::string o;
  o.reserve(n.size() + dictionary.size() + length.size() + packed.size() + 80);
  o += n;
  o += " 0 obj\n<< ";
  o += dictionary;
  o += " /Length ";
  o += length;
  o += " /Filter /FlateDecode >>\nstream\n";
  o += packed;
  o += "\nendstream\nendobj\n";
  return o;
}

std::string LaidOutStream(int number, std::string_view data, bool quick,
                          std::string_view dictionary) {
  return LaidOutPackedStream(number, Deflated(data, quick), dictionary);
}

void PdfUpdate::Pack() {
  std::vector<Piece*> streams;
  for (Piece& p : pieces_) {
    if (p.kind == Piece::Kind::kStream || p.kind == Piece::Kind::kPacked) streams.push_back(&p);
  }
  // Each stream compressed and laid out whole by a worker.
  ForEachOnWorkers(streams.size(), [&](std::size_t i) {
    Piece& p = *streams[i];
    p.data = p.kind == Piece::Kind::kStream ? LaidOutStream(p.number, p.data, p.quick, p.text)
                                            : LaidOutPackedStream(p.number, p.data, p.text);
  });
  std::size_t size = out.size();
  for (const Piece& p : pieces_) {
    size += p.text.size() + p.data.size() + (p.whole ? p.whole->size() : 0) + 32;
  }
  out.reserve(size);
  std::size_t copied = 0;
  for (Piece& p : pieces_) {
    switch (p.kind) {
      case Piece::Kind::kBytes:
        out += p.text;
        break;
      case Piece::Kind::kCopied:
        for (int k = 0; k < p.number; ++k, ++copied) {
          offsets.emplace_back(copied_[copied].first, base + out.size() + copied_[copied].second);
        }
        out += p.text;
        break;
      case Piece::Kind::kObject:
        offsets.emplace_back(p.number, base + out.size());
        out += LaidOutObject(p.number, p.text);
        break;
      case Piece::Kind::kStream:
      case Piece::Kind::kPacked:
        offsets.emplace_back(p.number, base + out.size());
        out += p.data;
        break;
      case Piece::Kind::kLaidOut:
        offsets.emplace_back(p.number, base + out.size());
        out += *p.whole;
        break;
    }
  }
  pieces_.clear();
  copied_.clear();
}

void PdfUpdate::Close(bool first, int next_object, std::size_t& last_xref) {
  Pack();
  // The cross-reference section: the objects of this update, in runs of numbers.
  std::sort(offsets.begin(), offsets.end());
  const std::size_t xref = base + out.size();
  out += "xref\n";
  if (first) out += "0 1\n0000000000 65535 f \n";
  out.reserve(out.size() + 20 * offsets.size() + 256);
  for (std::size_t i = 0; i < offsets.size();) {
    std::size_t j = i + 1;
    while (j < offsets.size() && offsets[j].first == offsets[j - 1].first + 1) ++j;
    out += std::to_string(offsets[i].first);
    out += ' ';
    out += std::to_string(j - i);
    out += '\n';
    for (; i < j; ++i) {
      // The offset in ten digits, then the generation and the in-use mark.
      char entry[] = "0000000000 00000 n \n";
      for (std::size_t at = offsets[i].second, d = 10; d > 0 && at > 0; at /= 10) {
        entry[--d] = static_cast<char>('0' + at % 10);
      }
      out += entry;
    }
  }
  out += "trailer\n<< /Size " + std::to_string(next_object) + " /Root 1 0 R /Info 3 0 R";
  if (!first) out += " /Prev " + std::to_string(last_xref);
  out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  last_xref = xref;
}

int PdfPageTree::LeafForNewPage(PdfUpdate& update, int& next_object) {
  if (leaf_ != 0 && leaf_kids_.size() == kPagesALeaf) {
    WriteLeaf(update);  // its last version
    middle_kids_.push_back(leaf_);
    leaf_ = 0;
    if (middle_kids_.size() == kLeavesAMiddle) {
      WriteMiddle(update);  // its last version too
      full_middles_.push_back(middle_);
      middle_ = 0;
    }
  }
  if (middle_ == 0) {
    middle_ = next_object++;
    middle_kids_.clear();
  }
  if (leaf_ == 0) {
    leaf_ = next_object++;
    leaf_kids_.clear();
  }
  return leaf_;
}

void PdfPageTree::AddBlankPage(PdfUpdate& update, int& next_object,
                               const std::optional<SheetTemplate>& sheet) {
  const int parent = LeafForNewPage(update, next_object);
  const int page = next_object++;
  std::string box = "288 144";
  if (sheet) {
    box.clear();
    AppendPdfNumbers(box, {sheet->paper.width * kPoints, sheet->paper.height * kPoints});
  }
  update.Object(page, "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 " +
                          box + "] /Resources << >> >>");
  Add(page);
  blank_ = true;
}

void PdfPageTree::WriteLeaf(PdfUpdate& update) const {
  std::string d = "<< /Type /Pages /Parent " + std::to_string(middle_) + " 0 R /Kids [";
  for (int kid : leaf_kids_) d += std::to_string(kid) + " 0 R ";
  d += "] /Count " + std::to_string(leaf_kids_.size()) + " >>";
  update.Object(leaf_, d);
}

void PdfPageTree::WriteMiddle(PdfUpdate& update) const {
  std::string d = "<< /Type /Pages /Parent 2 0 R /Kids [";
  for (int kid : middle_kids_) d += std::to_string(kid) + " 0 R ";
  std::size_t count = middle_kids_.size() * kPagesALeaf;
  if (leaf_ != 0) {
    d += std::to_string(leaf_) + " 0 R ";
    count += leaf_kids_.size();
  }
  d += "] /Count " + std::to_string(count) + " >>";
  update.Object(middle_, d);
}

void PdfPageTree::Write(PdfUpdate& update) const {
  WriteLeaf(update);
  WriteMiddle(update);
  std::string root = "<< /Type /Pages /Kids [";
  for (int middle : full_middles_) root += std::to_string(middle) + " 0 R ";
  root += std::to_string(middle_) + " 0 R] /Count " + std::to_string(page_count()) + " >>";
  update.Object(kPdfPageTree, root);
}

PdfUpdate GrowingPdf::Begin() {
  PdfUpdate update;
  update.base = size;
  if (!started()) {
    update.BeginDocument();
    next_object = kPdfFirstFreeObject;
  }
  return update;
}

std::string GrowingPdf::Finish(PdfUpdate& update) {
  tree.Write(update);
  update.Close(!started(), next_object, last_xref);
  size += update.out.size();
  return std::move(update.out);
}

}  // namespace lablox

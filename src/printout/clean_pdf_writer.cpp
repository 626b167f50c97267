#include "printout/clean_pdf_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "printout/clean_pdf_label.h"
#include "printout/label_sheet.h"
#include "printout/pdf_syntax.h"

namespace lablox {

namespace {

constexpr double kPoints = 72;  // an inch
constexpr std::size_t kMostForms = 64;
// A batch of at least this many labels is set on the crew: fewer are quicker alone.
constexpr std::size_t kLabelsForTheCrew = 16;
// The crew grows with the machine's cores to this many threads, each with its painter and
// fonts (under a megabyte): beyond, they mostly wait on one another in the font libraries.
constexpr unsigned kMostHelpers = 12;
// Drafts kept from one append to the next, their buffers used again.
constexpr std::size_t kDraftsKept = 256;

}  // namespace

void CleanPdfWriter::Resources::Merge(const Resources& other) {
  if (fonts.size() < other.fonts.size()) fonts.resize(other.fonts.size());
  for (std::size_t f = 0; f < other.fonts.size(); ++f) fonts[f] = fonts[f] || other.fonts[f];
  for (const auto& form : other.forms) {
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  }
}

std::string CleanPdfWriter::Resources::Dictionary(const CleanPdfFonts& all) const {
  std::string d = "/Resources << /Font <<";
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    if (fonts[f]) d += " /" + all.name(f) + ' ' + std::to_string(all.object(f)) + " 0 R";
  }
  d += " >>";
  if (!forms.empty()) {
    d += " /XObject <<";
    for (const auto& [name, form] : forms) d += " /" + name + ' ' + std::to_string(form) + " 0 R";
    d += " >>";
  }
  return d + " >>";
}

CleanPdfWriter::CleanPdfWriter(PageLook look) : look_(std::move(look)) {
  if (look_.sheet) sheet_.filler.emplace(*look_.sheet, look_.first_place, FitOf(look_));
}

CleanPdfWriter::~CleanPdfWriter() = default;
CleanPdfWriter::CleanPdfWriter(CleanPdfWriter&&) noexcept = default;
CleanPdfWriter& CleanPdfWriter::operator=(CleanPdfWriter&&) noexcept = default;

CleanLabelSlot CleanPdfWriter::SlotOf(const PrintedPage& page) {
  CleanLabelSlot slot;
  if (!sheet_.filler) {
    const LabelSheet sheet = SheetOf(page);
    slot.splits = LabelSplits(sheet);
    slot.width = sheet.width;
    slot.height = sheet.height;
    slot.page_width = sheet.width * kPoints;
    slot.page_height = sheet.height * kPoints;
    slot.top = slot.page_height;
    slot.before = PdfMove(look_.offset_x, look_.offset_y);
    if (look_.outline) {
      slot.before +=
          CleanOutline(0, slot.page_height, slot.page_width, slot.page_height, slot.splits);
    }
    return slot;
  }
  const SheetTemplate& t = sheet_.filler->sheet();
  const LabelOnSheet on = sheet_.filler->Place(page);
  slot.new_sheet = on.new_sheet;
  // In the area of the place where the printer prints; the blocks of a double label split
  // where the sheet cuts its pair.
  const SheetPlace& where = on.area;
  for (double cut : on.cuts) {
    if (cut > where.y && cut < where.y + where.height) slot.splits.push_back(cut - where.y);
  }
  slot.left = where.x * kPoints;
  slot.top = (t.paper.height - where.y) * kPoints;
  slot.width = where.width;
  slot.height = where.height;
  slot.before = "q\n" + PdfMove(look_.offset_x, look_.offset_y);
  slot.after = "Q\n";
  slot.joined = true;
  return slot;
}

CleanSetApart CleanPdfWriter::Ambiguous(const CleanLabelDraft& draft) const {
  CleanSetApart found;
  std::map<std::pair<std::string, std::uint32_t>, const std::u32string*> own;
  const auto check = [&](const std::vector<CleanFaceUse>& faces) {
    for (const CleanFaceUse& use : faces) {
      const std::size_t font = fonts_.Find(use.key);
      for (const auto& [glyph, text] : use.texts) {
        const std::u32string* before = fonts_.TextOf(font, glyph);
        if (!before) before = own.emplace(std::pair{use.key, glyph}, &text).first->second;
        if (*before != text) found.emplace(use.key, glyph);
      }
    }
  };
  check(draft.faces);
  if (!draft.form_key.empty() && !forms_.contains(draft.form_key)) check(draft.form_faces);
  return found;
}

CleanPdfWriter::Resources CleanPdfWriter::Take(const CleanLabelDraft& draft, PdfUpdate& update) {
  Resources used;
  const auto register_faces = [&](const std::vector<CleanFaceUse>& faces, Resources& into) {
    for (const CleanFaceUse& use : faces) {
      const std::size_t f = fonts_.FontOf(use.key, use.name, use.face, pdf_.next_object);
      for (std::uint32_t g : use.glyphs) fonts_.Use(f, g);
      for (const auto& [g, text] : use.texts) fonts_.Map(f, g, text);
      if (into.fonts.size() <= f) into.fonts.resize(f + 1);
      into.fonts[f] = true;
    }
  };
  register_faces(draft.faces, used);
  if (!draft.form_key.empty()) {
    auto found = forms_.find(draft.form_key);
    if (found == forms_.end()) {
      if (!draft.form_made) throw std::logic_error("a return address without its form");
      const int form = pdf_.NewObject();
      Resources form_uses;
      register_faces(draft.form_faces, form_uses);
      std::string d = "/Type /XObject /Subtype /Form /BBox [";
      AppendPdfNumbers(
          d, {draft.form_box[0], draft.form_box[1], draft.form_box[2], draft.form_box[3]});
      d += "] " + form_uses.Dictionary(fonts_);
      update.Stream(form, draft.form_content, false, d);
      found = forms_.emplace(draft.form_key, form).first;
    }
    used.forms.emplace_back(draft.form_name, found->second);
  }
  return used;
}

void CleanPdfWriter::WritePage(const CleanLabelSlot& slot, const CleanLabelDraft& draft,
                               PdfUpdate& update) {
  pdf_.tree.DropBlank();  // the first real page takes the blank one's place
  if (sheet_.filler) {
    WriteOnSheet(slot, draft, update);
    return;
  }
  Resources used = Take(draft, update);
  const int parent = pdf_.tree.LeafForNewPage(update, pdf_.next_object);
  const int page_object = pdf_.NewObject();
  const int contents = pdf_.NewObject();
  update.CopiedPackedStream(contents, draft.content);
  // Labels one after another mostly name the same fonts and form.
  if (!page_resources_ || used.fonts != page_resources_->fonts ||
      used.forms != page_resources_->forms) {
    page_dictionary_ = used.Dictionary(fonts_);
    page_resources_ = std::move(used);
  }
  std::string& d = page_object_;
  d = "<< /Type /Page /Parent ";
  d += std::to_string(parent);
  d += " 0 R /MediaBox [0 0 ";
  AppendPdfNumbers(d, {slot.page_width, slot.page_height});
  d += "] ";
  d += page_dictionary_;
  d += " /Contents ";
  d += std::to_string(contents);
  d += " 0 R >>";
  update.CopiedObject(page_object, d);
  pdf_.tree.Add(page_object);
}

void CleanPdfWriter::WriteOnSheet(const CleanLabelSlot& slot, const CleanLabelDraft& draft,
                                  PdfUpdate& update) {
  const SheetTemplate& t = sheet_.filler->sheet();
  if (slot.new_sheet || sheet_.page == 0) {
    if (sheet_.page != 0 && sheet_.changed) {
      sheet_.Flush(pdf_, update);
      WriteSheetPage(update);  // its last version
    }
    sheet_.Begin(pdf_, update);
    sheet_resources_ = {};
    if (look_.outline) {
      if (sheet_.outline == 0) {
        sheet_.outline = pdf_.NewObject();
        std::string c = PdfMove(look_.offset_x, look_.offset_y);
        for (const SheetPlace& label : SheetLabels(t)) {
          c += CleanOutline(label.x * kPoints, (t.paper.height - label.y) * kPoints,
                            label.width * kPoints, label.height * kPoints, {});
        }
        update.Stream(sheet_.outline, "q\n" + c + "Q\n");
      }
      sheet_.contents.push_back(sheet_.outline);
    }
  }
  sheet_resources_.Merge(Take(draft, update));
  sheet_.drawing += draft.content;
  sheet_.changed = true;
}

void CleanPdfWriter::WriteSheetPage(PdfUpdate& update) {
  sheet_.Write(update, sheet_resources_.Dictionary(fonts_));
}

std::string CleanPdfWriter::Append(std::span<const PrintedPage> pages) {
  if (started() && pages.empty()) return {};
  for (const PrintedPage& page : pages) {
    if (page.overfull) throw std::runtime_error(kOverfullPageError);
  }
  Checkpoint& c = before_last_;
  c.pdf = pdf_;
  c.fonts = fonts_.Checkpoint();
  c.sheet = sheet_;
  c.sheet_resources = sheet_resources_;
  c.apart = apart_;
  sheet_.drawing.clear();
  try {
    return Write(pages);
  } catch (...) {
    Restore();  // as if it had not been made
    throw;
  }
}

std::string CleanPdfWriter::Write(std::span<const PrintedPage> pages) {
  const bool first = !started();
  PdfUpdate update = pdf_.Begin();
  if (first && pages.empty()) pdf_.tree.AddBlankPage(update, pdf_.next_object, look_.sheet);
  std::vector<CleanLabelSlot> slots;
  slots.reserve(pages.size());
  for (const PrintedPage& page : pages) slots.push_back(SlotOf(page));
  if (forms_.size() >= kMostForms) forms_.clear();  // pages already written keep theirs
  std::set<std::string> known;
  for (const auto& [key, form] : forms_) known.insert(key);
  // The labels are set on the crew, each thread with its own painter, against the glyphs
  // set apart so far, while this thread writes those set, in their order. A label whose
  // glyphs would read otherwise than the fonts say is set again here, those glyphs carrying
  // their text; each time fewer are left, as the set only grows.
  const CleanSetApart apart = apart_;
  if (drafts_.size() < pages.size()) drafts_.resize(pages.size());
  const std::function<void(std::size_t)> draft = [&](std::size_t i) {
    DraftCleanLabel(look_, pages[i], slots[i], known, apart, drafts_[i]);
  };
  const std::function<void(std::size_t)> write = [&](std::size_t i) {
    CleanLabelDraft& d = drafts_[i];
    for (CleanSetApart more = Ambiguous(d); !more.empty(); more = Ambiguous(d)) {
      apart_.merge(more);
      std::set<std::string> known_now;
      for (const auto& [key, form] : forms_) known_now.insert(key);
      DraftCleanLabel(look_, pages[i], slots[i], known_now, apart_, d);
    }
    WritePage(slots[i], d, update);
  };
  const unsigned helpers = WorkCrew::HelpersFor(kMostHelpers);
  if (pages.size() >= kLabelsForTheCrew && helpers > 0) {
    if (!crew_) crew_ = std::make_unique<WorkCrew>(helpers);
    crew_->Run(pages.size(), draft, write);
  } else {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      draft(i);
      write(i);
    }
  }
  if (drafts_.size() > kDraftsKept) drafts_.resize(kDraftsKept);
  if (sheet_.changed) {
    sheet_.Flush(pdf_, update);
    WriteSheetPage(update);
  }
  fonts_.Write(update);
  return pdf_.Finish(update);
}

void CleanPdfWriter::UndoLastAppend() {
  Restore();
}

void CleanPdfWriter::Restore() {
  const Checkpoint& c = before_last_;
  pdf_ = c.pdf;
  fonts_.Undo(c.fonts);
  // The forms made since are written no more.
  std::erase_if(forms_, [&](const auto& form) { return form.second >= c.pdf.next_object; });
  sheet_ = c.sheet;
  sheet_resources_ = c.sheet_resources;
  apart_ = c.apart;
  sheet_.changed = false;
  page_resources_.reset();  // its fonts may be made again as other objects
}

}  // namespace lablox

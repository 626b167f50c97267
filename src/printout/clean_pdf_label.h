#pragma once

#include <hb.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "printout/escp_printer.h"
#include "printout/label_renderer.h"

namespace lablox {

// One label of the clean look's PDF as content, made on any thread: the label set by the
// thread's painter of the look (see PainterOf) and its lines written as the glyphs Pango
// set, each font and form named for the pages by a name the same on every thread.

// Where a label goes on its page, and what is drawn around it.
struct CleanLabelSlot {
  double left = 0, top = 0;      // the label's top left corner, points from the page's foot
  double width = 0, height = 0;  // inches
  std::vector<double> splits;
  std::string before, after;
  bool new_sheet = false;
  double page_width = 0, page_height = 0;  // points, a page a label
  // On a sheet: the content is left as it is, to be compressed in one stream with the
  // sheet's other labels.
  bool joined = false;
};

// The glyphs of one face that a content shows, and its font's key and name; and the text a
// reader is to take for each glyph (its cluster's for the cluster's first, none for the rest),
// but for those of the glyphs set apart.
struct CleanFaceUse {
  hb_face_t* face = nullptr;  // the thread's, alive while its thread is
  std::string key, name;
  std::vector<std::uint32_t> glyphs;
  std::vector<std::pair<std::uint32_t, std::u32string>> texts;
  bool in_use = true;  // false while a draft made anew has not met the face yet
};

// Glyphs, by their font's key, that stand for more than one text: a cluster that shows one of
// them carries its own text (ActualText) instead.
using CleanSetApart = std::set<std::pair<std::string, std::uint32_t>>;

struct CleanLabelDraft {
  std::string content;  // compressed, quickly (written for every label), unless joined
  std::vector<CleanFaceUse> faces;
  std::string form_key, form_name;  // the return address's form, if any
  // The form's own content, bounding box and faces, when its key was not among those known.
  bool form_made = false;
  std::string form_content;
  double form_box[4] = {0, 0, 0, 0};
  std::vector<CleanFaceUse> form_faces;
};

// The label's content in its slot; the return address's form's own content too when its
// key is not among those known.
void DraftCleanLabel(const PageLook& look, const PrintedPage& page, const CleanLabelSlot& slot,
                     const std::set<std::string>& known, const CleanSetApart& apart,
                     CleanLabelDraft& draft);

// The grey outline of one label, its top left corner at (x, top), in points (y up), with
// its splits (inches from its top).
std::string CleanOutline(double x, double top, double width, double height,
                         const std::vector<double>& splits);

}  // namespace lablox

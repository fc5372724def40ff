// How a host that follows docs/hosting.md shapes the text of a spread: each record alone, each character in the face
// that the record's family stack and the artifact's font list pick for it. Where a cluster's glyphs are wider than the
// room that the record gives the cluster, up to the next of its clusters along the line, the host draws them into that
// one; a record that gives a cluster more room, as spaced-out text does, is drawn as it is. The last cluster along the
// line has no such bound. Punctuation that CJK text sets closer than its glyph advances, half-width brackets and
// tightened dashes and ellipses, is drawn whole, so only its ink has to keep to the room; where a mark keeps its
// advance, its ink may reach past it, as a quotation mark's does that is kerned over the letter beside it.
//
// Records whose clusters stand one below the other, the upright characters of vertical text, are not shaped along a
// line, so they are left out.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <hb.h>

#include "host/client/display_list.h"
#include "host/client/pinned_face.h"
#include "host/client/records.h"

namespace vesk::host {

// A cluster whose glyphs reach past the room of their record's cluster.
struct CrampedCluster {
  std::string run;      // The record's text.
  std::string cluster;  // The characters that the glyphs show.
  std::string face;     // The family of the stack that gave the face, and what the face's file calls itself.
  double by = 0;        // How far past, in device pixels.
  std::string places;   // The record's clusters, as byte offset @ x, and its font size.
};

void PrintTo(const CrampedCluster& cluster, std::ostream* out);

// The faces that a host has: the pinned ones, and the book's own as artifacts list them.
class HostFaces {
 public:
  explicit HostFaces(std::span<const PinnedFace> pinned);
  HostFaces(const HostFaces&) = delete;
  HostFaces& operator=(const HostFaces&) = delete;
  ~HostFaces();

  // Fetches the artifact's fonts that are not yet known.
  void add_fonts(const Artifact& artifact, const std::function<Result<Resource>(const ResourceRef&)>& fetch);

  struct Face {
    hb_font_t* font = nullptr;  // Scaled to its design units.
    std::string name;           // Its file's family.
    ByteView file;
  };
  // The face that a host draws a character and its marks in, and the family of the stack that gave it; null when no
  // face of the stack has them all.
  std::pair<const Face*, std::string> pick(const Text& run, std::span<const char32_t> characters) const;
  // For the cluster that begins at a byte of the record: its first character that is no joiner, with its marks.
  std::pair<const Face*, std::string> pick_at(const Text& run, std::uint32_t offset) const;

 private:
  struct Member {
    const Face* face = nullptr;
    double weight = 400;
    Slant slant = Slant::Upright;
    std::vector<CodeRange> ranges;  // The characters that it serves; empty for all.
  };

  const Face& load(ByteView file);

  std::deque<Bytes> files_;
  std::deque<Face> faces_;
  std::map<std::string, std::vector<Member>> families_;  // By the name in ASCII lower case.
  std::map<std::string, bool> fetched_;                  // By family, href and ranges.
};

// One for each cramped cluster of the spread. A language, where one is given, chooses among regional forms.
std::vector<CrampedCluster> cramped_clusters(const Artifact& spread, const HostFaces& faces,
                                             std::string_view language = {});

}  // namespace vesk::host

#pragma once

#include <deque>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/client/pinned_face.h"
#include "host/draw/typeface.h"

namespace vesk::host {

/// The names of a CSS font-family list, without quotes and escapes, in ASCII lower case.
std::vector<std::string> parse_family_stack(std::string_view stack);

/// The faces that display lists can name: the pinned ones and the book's own. It chooses among them as the library
/// does, so that text is drawn in the face that it was measured with.
class FontSet {
 public:
  /// Pinned faces whose files name the same family are that family's weights and slants.
  explicit FontSet(std::span<const PinnedFace> pinned);

  bool has(const FontRef& font) const { return added_.contains({font.family, font.href, font.ranges}); }
  void add(const FontRef& font, ByteView file);

  /// A face to try, and the characters that it serves there.
  struct Candidate {
    const Typeface* face = nullptr;
    const std::vector<CodeRange>* ranges = nullptr;  ///< In order; empty for every character.

    bool maps(char32_t character) const;
  };

  /// The faces to try for each character of a text record, best first. The pinned faces are always among them.
  std::vector<Candidate> candidates(const Text& run) const;

 private:
  /// A face, with the weight and slant that it is chosen by and the characters that it serves: for the book's own,
  /// those that the font list gives.
  struct Member {
    const Typeface* face = nullptr;
    double weight = 400;
    Slant slant = Slant::Upright;
    std::vector<CodeRange> ranges;
  };
  using Family = std::vector<Member>;

  std::deque<Typeface> faces_;
  std::map<std::string, Family> families_;
  std::vector<std::string> pinned_names_;
  std::set<std::tuple<std::string, std::string, std::vector<CodeRange>>> added_;
};

}  // namespace vesk::host

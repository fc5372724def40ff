#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <fmt/core.h>

#include "base/ascii.h"
#include "base/result.h"
#include "base/utf8.h"
#include "source/character_data.h"
#include "source/foreign_content.h"
#include "source/formatting_elements.h"
#include "source/html_tag.h"
#include "source/implied_ends.h"
#include "source/normalizer.h"
#include "source/raw_text.h"
#include "source/splicer.h"
#include "source/tag_scanner.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kEmptyComment = "<!---->";
constexpr std::size_t kReach = 2 * kMaxElementDepth;
constexpr std::size_t kMaxReopened = 32;
constexpr std::size_t kMaxReopenedInAll = kMaxNodeCount / 10;
// How often one end tag moves its formatting element out of a block, and how many of the elements between the two
// (the innermost) a move opens again around the block.
constexpr int kMaxMovesPerEndTag = 8;
constexpr std::size_t kMaxKeptBetween = 3;

bool is_control_character(char c) {
  return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Where `needle` next stands at or after an offset, found without reading any part of the text twice.
class NextOccurrence {
 public:
  NextOccurrence(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}

  std::size_t at_or_after(std::size_t from) {
    if (!searched_ || from < searched_from_ || (found_ != npos && found_ < from)) {
      searched_ = true;
      searched_from_ = from;
      found_ = text_.find(needle_, from);
    }
    return found_;
  }

  // Just after the needle, when it stands wholly before `limit`.
  std::optional<std::size_t> end_before(std::size_t from, std::size_t limit) {
    const std::size_t found = at_or_after(from);
    if (found == npos || found + needle_.size() > limit) return std::nullopt;
    return found + needle_.size();
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  bool searched_ = false;
  std::size_t searched_from_ = 0;
  std::size_t found_ = npos;
};

// Reads the text as HTML reads markup and writes what it reads as XML, changing only what XML would refuse: a "<"
// that starts no tag, a tag's attributes, comments and declarations that XML does not have, the end tags that HTML
// leaves out and those that close nothing.
class SoupRepair {
 public:
  explicit SoupRepair(std::string_view text)
      : text_(text),
        output_(text),
        comment_ends_(text, "-->"),
        bang_comment_ends_(text, "--!>"),
        section_ends_(text, "]]>") {}

  [[nodiscard]] bool cuts_into_tags() const { return cuts_into_tags_; }

  std::optional<std::string> run() {
    std::size_t at = 0;
    while (at < text_.size()) {
      const std::size_t markup = text_.find('<', at);
      keep_text(at, markup == npos ? text_.size() : markup);
      if (markup == npos) break;
      at = read_markup(markup);
    }
    if (in_cdata_section_) output_.insert(text_.size(), "]]>");
    if (!stray_text_.empty() && open_.empty()) {
      output_.insert(text_.size(), "<html><body>");
      push("html");
      push("body");
    }
    if (!stray_text_.empty() && !body_seen_) start_body(text_.size());
    place_stray_text(text_.size());
    close_down_to(0, text_.size());
    return std::move(output_).finish();
  }

 private:
  std::size_t read_markup(std::size_t start) {
    const std::string_view rest = text_.substr(start);
    if (rest.starts_with("<!--")) return pass_comment(start, text_.size());
    if (rest.starts_with("<![CDATA[")) return pass_cdata_section(start);
    if (rest.starts_with("<?")) return pass_processing_instruction(start);
    if (rest.starts_with("<!")) {
      // A document type declaration that the normaliser did not know, or HTML's bogus comment.
      const std::size_t end = find_protected_section_end(text_, start).value_or(text_.size());
      output_.remove(start, end);
      return end;
    }
    auto tag = read_html_tag(text_, start);
    if (!tag) {
      // HTML drops a tag that never ends, and all that follows with it. Its words are worth more as text.
      const std::size_t name_start = rest.starts_with("</") ? 2 : 1;
      const bool starts_tag = name_start < rest.size() && is_ascii_alpha(rest[name_start]);
      return keep_as_text(start, starts_tag ? npos : start + 1);
    }
    // Such as an address written between angle brackets: HTML would hide it in an element, but its author meant it
    // to be read.
    if (!is_xml_name(tag->name)) return keep_as_text(start, start + 1);
    cuts_into_tags_ |= tag->holds_section;
    if (foreign_depth_ > 0 && in_foreign_element() && leaves_foreign_content(*tag)) {
      leave_foreign_content(tag->start);
      read_names_as_html(*tag);
    }
    if (foreign_depth_ == 0) read_names_as_html(*tag);
    if (tag->is_end_tag) return end_tag(std::move(*tag));
    return start_tag(std::move(*tag));
  }

  // HTML reads names in lower case, whatever case they are written in. Within SVG and MathML, and on the attributes
  // of their roots, names keep the case that those languages give them.
  static void read_names_as_html(HtmlTag& tag) {
    tag.name = to_ascii_lower(tag.name);
    if (is_foreign_root(tag.name)) return;
    for (HtmlAttribute& attribute : tag.attributes) attribute.name = to_ascii_lower(attribute.name);
  }

  std::size_t start_tag(HtmlTag tag) {
    // The root holds all that follows, even when it is written as an empty element. Any other element stands inside
    // the root that HTML implies.
    if (!std::exchange(root_started_, true)) {
      if (tag.name == "html") {
        tag.self_closing = false;
      } else {
        output_.insert(tag.start, "<html>");
        push("html");
      }
    }
    if (foreign_depth_ == 0 && !body_seen_) start_head_or_body(tag.name, tag.start);
    if (tag.name != "body" && tag.name != "html" && tag.name != "head" && !belongs_to_head(tag.name)) {
      place_stray_text(tag.start);
    }
    // A document holds one root, one head and one body: HTML reads what a second one holds as more of the first.
    if (foreign_depth_ == 0 &&
        ((tag.name == "html" && !open_.empty()) || (tag.name == "head" && (body_seen_ || head_seen_)) ||
         (tag.name == "body" && std::exchange(body_seen_, true)))) {
      output_.remove(tag.start, tag.end);
      return tag.end;
    }
    head_seen_ |= foreign_depth_ == 0 && tag.name == "head";
    if (foreign_depth_ == 0) {
      // A link does not hold another link, nor a nobr another nobr: the first ends where the second starts.
      if (tag.name == "a" || tag.name == "nobr") close_formatting_element(tag.name, tag.start);
      close_down_to(first_reachable() + open_after_start_tag(reachable(), tag.name), tag.start);
      if (reopens_formatting(tag.name)) reopen_formatting(tag.start);
    }
    if (is_void_element(tag.name)) tag.self_closing = true;
    // A block opened inside a formatting element may yet have to be moved out of it, when the formatting element's
    // end tag comes first; its start tag keeps room on both sides for what that move writes.
    const bool may_move_out =
        foreign_depth_ == 0 && !tag.self_closing && is_special_element(tag.name) && formatting_.lists_any();
    const auto before_block = may_move_out ? std::optional(output_.mark(tag.start)) : std::nullopt;
    write(tag);
    if (tag.name == "body") place_stray_text(tag.end);
    if (tag.self_closing) return tag.end;
    push(tag.name);
    if (before_block) block_marks_.back() = BlockMarks{.before = *before_block, .inside = output_.mark(tag.end)};
    if (foreign_depth_ == 0 && is_formatting_element(tag.name)) formatting_.push(tag, current());
    if (foreign_depth_ == 0 && sets_formatting_marker(tag.name)) formatting_.push_marker(current());
    if (is_foreign_root(tag.name)) ++foreign_depth_;
    if (tag.name == "plaintext" && !in_foreign_element()) return pass_raw_text(tag, text_.size());
    if (is_raw_text_element(tag.name) || (is_html_raw_text_element(tag.name) && !in_foreign_element())) {
      return pass_raw_text(
          tag, tag.name == "script" ? find_script_end(text_, tag.end) : find_end_tag(text_, tag.end, tag.name));
    }
    return tag.end;
  }

  // Before the body, HTML puts what belongs in a head into one, which it opens when none is written, and anything
  // else starts the body, which it opens too. An element that a head's noscript may not hold ends it and the head.
  void start_head_or_body(std::string_view name, std::size_t offset) {
    if (name == "html" || name == "head" || name == "body") return;
    if (open_.size() == 3 && open_[1] == "head" && open_[2] == "noscript" && !belongs_to_noscript_in_head(name)) {
      close_down_to(2, offset);
    }
    if (belongs_to_head(name)) {
      if (open_.size() == 1 && !head_seen_) {
        output_.insert(offset, "<head>");
        push("head");
        head_seen_ = true;
      }
      return;
    }
    start_body(offset);
  }

  void start_body(std::size_t offset) {
    if (open_.size() == 3 && open_[1] == "head" && open_[2] == "noscript") close_down_to(2, offset);
    if (open_.size() == 2 && open_[1] == "head") close_down_to(1, offset);
    if (open_.size() != 1) return;
    output_.insert(offset, "<body>");
    push("body");
    body_seen_ = true;
  }

  // Whether the current element is one of SVG's or MathML's, where HTML's rules do not hold.
  [[nodiscard]] bool in_foreign_element() const { return !open_.empty() && foreign_.back(); }

  // Closes the SVG and MathML elements that are open inside the innermost HTML element, or inside the innermost
  // element of theirs that holds HTML.
  void leave_foreign_content(std::size_t offset) {
    std::size_t depth = open_.size();
    while (depth > first_reachable() && foreign_[depth - 1] && !is_integration_point(open_[depth - 1])) --depth;
    close_down_to(depth, offset);
  }

  std::size_t end_tag(HtmlTag tag) {
    if (foreign_depth_ == 0 && !open_.empty()) {
      if (tag.name == "br") {
        // HTML reads it as a line break, which many books mean by it.
        tag = HtmlTag{.name = "br", .start = tag.start, .end = tag.end, .self_closing = true};
        reopen_formatting(tag.start);
        write(tag);
        return tag.end;
      }
      if (tag.name == "p" && !paragraph_in_button_scope()) {
        output_.replace(tag.start, tag.end, "<p></p>");
        return tag.end;
      }
      if (is_formatting_element(tag.name) && close_formatting_element(tag.name, tag.start)) {
        output_.remove(tag.start, tag.end);
        return tag.end;
      }
      if (is_heading(tag.name)) close_any_heading(tag);
      if (!end_tag_reaches(reachable(), tag.name)) {
        output_.remove(tag.start, tag.end);
        return tag.end;
      }
    }
    const auto within_reach = reachable() | std::views::reverse;
    const auto match = std::ranges::find_if(
        within_reach, [&](const std::string& open) { return equals_ignoring_ascii_case(open, tag.name); });
    const auto depth =
        match == within_reach.end() ? 0 : first_reachable() + static_cast<std::size_t>(within_reach.end() - match);
    if (is_void_element(tag.name) || depth == 0 || (depth == 1 && root_closes_early(tag.end))) {
      output_.remove(tag.start, tag.end);
      return tag.end;
    }
    tag.name = open_[depth - 1];
    close_down_to(depth, tag.start);
    pop();
    write(tag);
    return tag.end;
  }

  // The end tag of one heading closes whichever heading is open, as when a title starts as h2 and ends as h3.
  void close_any_heading(HtmlTag& tag) const {
    for (const std::string& open : reachable() | std::views::reverse) {
      if (is_heading(open)) {
        if (end_tag_reaches(reachable(), open)) tag.name = open;
        return;
      }
    }
  }

  // XML has one root element. When more follows the end of the first, as it may in HTML, the first holds it all.
  bool root_closes_early(std::size_t from) {
    if (from <= content_after_root_) return true;
    for (std::size_t at = from; at < text_.size();) {
      const std::string_view rest = text_.substr(at);
      if (is_ascii_whitespace(rest.front())) {
        ++at;
      } else if (rest.starts_with("<?")) {
        at = read_processing_instruction(at).end;
      } else if (rest.starts_with("<!") && !rest.starts_with("<![CDATA[")) {
        at = find_protected_section_end(text_, at).value_or(text_.size());
      } else {
        content_after_root_ = at;
        return true;
      }
    }
    return false;
  }

  // Such an element holds text, whatever looks like a tag in it, comments too, up to `end`: a sheet that hides its
  // rules in a comment keeps them. Its CDATA sections stay what they are in XML.
  std::size_t pass_raw_text(const HtmlTag& start_tag, std::size_t end) {
    for (std::size_t at = start_tag.end; (at = text_.find_first_of("<]", at)) < end;) {
      const std::string_view rest = text_.substr(at, end - at);
      if (const auto section_end =
              rest.starts_with("<![CDATA[") ? section_ends_.end_before(at + 9, end) : std::nullopt) {
        remove_control_characters(at, *section_end);
        at = *section_end;
      } else if (rest.starts_with("]]>")) {
        output_.replace(at + 2, at + 3, "&gt;");
        at += 3;
      } else {
        if (text_[at] == '<') output_.replace(at, at + 1, "&lt;");
        ++at;
      }
    }
    return end;
  }

  // XML's comments may not hold "--" nor end in "-", and must end; one that breaks those rules holds nothing anyone
  // reads, so an empty one stands for it. HTML ends one that never ends with the text, one that closes as it opens
  // ("<!-->", "<!--->"), and one at "--!>".
  std::size_t pass_comment(std::size_t start, std::size_t limit) {
    for (const std::string_view closed_at_once : {"<!-->", "<!--->"}) {
      if (text_.substr(start, limit - start).starts_with(closed_at_once)) {
        output_.replace(start, start + closed_at_once.size(), kEmptyComment);
        return start + closed_at_once.size();
      }
    }
    auto end = comment_ends_.end_before(start + 4, limit);
    if (const auto bang_end = bang_comment_ends_.end_before(start + 4, end.value_or(limit))) end = bang_end;
    if (!end) {
      output_.replace(start, limit, kEmptyComment);
      return limit;
    }
    const std::string_view body = text_.substr(start + 4, *end - 3 - (start + 4));
    if (body.contains("--") || body.ends_with('-') || !holds_only_xml_characters(start, *end)) {
      output_.replace(start, *end, kEmptyComment);
    }
    return *end;
  }

  std::size_t pass_cdata_section(std::size_t start) {
    const std::size_t close = section_ends_.at_or_after(start + 9);
    in_cdata_section_ = close == npos;
    const std::size_t end = in_cdata_section_ ? text_.size() : close + 3;
    remove_control_characters(start, end);
    return end;
  }

  // The normaliser leaves them in CDATA sections, where XML takes them no more than in text.
  void remove_control_characters(std::size_t start, std::size_t end) {
    for (std::size_t at = start; at < end; ++at) {
      if (is_control_character(text_[at])) output_.remove(at, at + 1);
    }
  }

  struct Section {
    std::size_t end = 0;
    bool is_sound = false;  // as XML has it
  };

  // A processing instruction that XML cannot take, such as an XML declaration after the start, is a comment to HTML,
  // which ends it at the first ">".
  Section read_processing_instruction(std::size_t start) const {
    std::size_t target_end = start + 2;
    while (target_end < text_.size() && text_[target_end] != '?' && !is_ascii_whitespace(text_[target_end])) {
      ++target_end;
    }
    const std::string_view target = text_.substr(start + 2, target_end - start - 2);
    const bool at_document_start = start == 0 || (start == 3 && text_.starts_with("\xEF\xBB\xBF"));
    const bool declares_xml = equals_ignoring_ascii_case(target, "xml");
    const std::size_t close = text_.find("?>", start + 2);
    if (close != npos && is_xml_name(target) && (!declares_xml || (target == "xml" && at_document_start))) {
      return {close + 2, holds_only_xml_characters(start, close + 2)};
    }
    return {std::min(text_.find('>', start), text_.size() - 1) + 1, false};
  }

  std::size_t pass_processing_instruction(std::size_t start) {
    const auto [end, is_sound] = read_processing_instruction(start);
    if (!is_sound) output_.replace(start, end, kEmptyComment);
    return end;
  }

  // The normaliser leaves control characters in comments and processing instructions too.
  bool holds_only_xml_characters(std::size_t start, std::size_t end) const {
    return std::ranges::none_of(text_.substr(start, end - start), is_control_character);
  }

  // Each "<" from `start` up to `end` (or the end of the text) is a letter.
  std::size_t keep_as_text(std::size_t start, std::size_t end) {
    end = std::min(end, text_.size());
    keep_text(start, end);
    return end;
  }

  // XML lets text hold anything but "<", "&" and "]]>"; the normaliser has seen to "&". The formatting around text
  // goes on in it; white space alone, as between blocks, is left outside.
  void keep_text(std::size_t start, std::size_t end) {
    if (open_.empty() && !root_started_) return hold_stray_text(start, end);
    const std::string_view text = text_.substr(0, end);
    if (foreign_depth_ == 0 && !body_seen_ && !open_.empty()) {
      const std::size_t letter = text.find_first_not_of(" \t\n\f\r", start);
      if (letter != npos) start_body(letter);
    }
    if (foreign_depth_ == 0 && !open_.empty() &&
        !std::ranges::all_of(text.substr(start), [](char c) { return is_ascii_whitespace(c); })) {
      reopen_formatting(start);
    }
    for (std::size_t at = start; (at = text.find_first_of("<]", at)) != npos; ++at) {
      if (text[at] == '<') {
        output_.replace(at, at + 1, "&lt;");
      } else if (text.substr(at).starts_with("]]>")) {
        output_.replace(at + 2, at + 3, "&gt;");
        at += 2;
      }
    }
  }

  // Text before the root element, which XML refuses, is the start of the body to HTML. It waits for the body, or for
  // whatever else starts it; a byte-order mark at the start of the text stays where it is.
  void hold_stray_text(std::size_t start, std::size_t end) {
    if (start == 0 && text_.starts_with(kByteOrderMark)) start = std::min(end, kByteOrderMark.size());
    const std::string_view piece = text_.substr(start, end - start);
    if (stray_text_.empty() && std::ranges::all_of(piece, [](char c) { return is_ascii_whitespace(c); })) return;
    for (const char c : piece) {
      if (c == '<') {
        stray_text_ += "&lt;";
      } else if (c == '>') {
        stray_text_ += "&gt;";
      } else {
        stray_text_ += c;
      }
    }
    output_.remove(start, end);
  }

  void place_stray_text(std::size_t offset) {
    if (stray_text_.empty() || open_.empty()) return;
    output_.insert(offset, stray_text_);
    stray_text_.clear();
  }

  // Opens again, at `offset`, the formatting elements that a block closed and that HTML keeps around what follows.
  // Only the innermost few, and no more than the chapter has depth left for, so that what differs in every paragraph
  // does not nest ever deeper; and none once a tenth of the nodes that a chapter may hold have been opened again.
  void reopen_formatting(std::size_t offset) {
    const std::size_t depth_left = open_.size() < kMaxElementDepth ? kMaxElementDepth - open_.size() : 0;
    const std::size_t room = reopened_ < kMaxReopenedInAll ? std::min(depth_left, kMaxReopened) : 0;
    const auto is_open_ref = [&](OpenElementRef ref) { return is_open(ref); };
    for (FormattingElements::Entry& entry : formatting_.to_reopen(is_open_ref, room)) {
      output_.insert(offset, entry.start_tag);
      push(entry.name);
      entry.element = current();
      ++reopened_;
    }
  }

  // What HTML does at the end tag of a formatting element that it lists, or at the start of a second link: closes it
  // and all opened inside it, or nothing when it is closed already or lies outside a cell or object that is open.
  // False when none of that name is listed, and the end tag closes as any other does. A block opened inside the
  // element is moved out of it first, and takes a copy of the element around what it holds, as in "<b>x<p>y</b>z",
  // where the paragraph holds a bold "y" and then "z".
  bool close_formatting_element(std::string_view name, std::size_t offset) {
    for (int move = 0; move < kMaxMovesPerEndTag; ++move) {
      const auto index = formatting_.find_last(name);
      if (!index) return move > 0;
      const OpenElementRef element = formatting_.at(*index).element;
      if (element.depth == 0) return move > 0;
      if (!is_open(element)) {
        formatting_.remove(*index);
        return true;
      }
      if (!in_scope(element.depth)) return true;
      const auto block = first_block_inside(element.depth);
      if (!block || !block_marks_[*block] || reopened_ >= kMaxReopenedInAll) {
        formatting_.remove(*index);
        close_down_to(element.depth, offset);
        return true;
      }
      move_out_of_block(*index, *block);
    }
    return true;
  }

  [[nodiscard]] std::optional<std::size_t> first_block_inside(std::size_t depth) const {
    for (std::size_t inside = depth + 1; inside < open_.size(); ++inside) {
      if (is_special_element(open_[inside])) return inside;
    }
    return std::nullopt;
  }

  // Moves the block at `block_depth` out of the listed formatting element, and of all open between the two, into the
  // element that holds the formatting element; in the text, those close just before the block's start tag. The
  // formatting elements among the innermost few between open again there, around the block, and a copy of the
  // formatting element opens just inside the block, around all that it holds so far.
  void move_out_of_block(std::size_t index, std::size_t block_depth) {
    const OpenElementRef formatting_element = formatting_.at(index).element;
    const std::size_t formatting_depth = formatting_element.depth;
    const BlockMarks marks = *block_marks_[block_depth];
    std::string closed;
    std::vector<std::size_t> kept;  // depths of the elements between that open again, innermost first
    for (std::size_t depth = block_depth; depth-- > formatting_depth + 1;) {
      closed += fmt::format("</{}>", open_[depth]);
      const auto entry = formatting_.find({.depth = depth, .serial = serials_[depth]});
      if (!entry) continue;
      if (block_depth - depth > kMaxKeptBetween) {
        formatting_.remove(*entry);
      } else {
        kept.push_back(depth);
      }
    }
    closed += fmt::format("</{}>", open_[formatting_depth]);
    index = *formatting_.find(formatting_element);

    // The open elements from the formatting element on, as they stand after the move.
    std::vector<std::string> names;
    std::vector<std::uint64_t> serials;
    std::vector<std::optional<BlockMarks>> block_marks;
    absl::flat_hash_map<std::uint64_t, OpenElementRef> moved;  // by their serial before the move
    const auto keep = [&](std::string name, std::uint64_t old_serial, std::uint64_t serial,
                          std::optional<BlockMarks> block) {
      moved[old_serial] = {.depth = formatting_depth + names.size(), .serial = serial};
      names.push_back(std::move(name));
      serials.push_back(serial);
      block_marks.push_back(block);
    };
    std::string reopened;
    for (const std::size_t depth : kept | std::views::reverse) {
      reopened += formatting_.at(*formatting_.find({.depth = depth, .serial = serials_[depth]})).start_tag;
      keep(open_[depth], serials_[depth], next_serial_++, std::nullopt);
    }
    keep(open_[block_depth], serials_[block_depth], serials_[block_depth], marks);
    const std::uint64_t copy_serial = next_serial_++;
    keep(open_[formatting_depth], serials_[formatting_depth], copy_serial, std::nullopt);
    for (std::size_t depth = block_depth + 1; depth < open_.size(); ++depth) {
      keep(open_[depth], serials_[depth], serials_[depth], block_marks_[depth]);
    }
    reopened_ += kept.size() + 1;

    output_.append_at(marks.before, closed + reopened);
    output_.prepend_at(marks.inside, formatting_.at(index).start_tag);

    // The copy takes the formatting element's entry, just after the entry of the innermost element opened again.
    const std::size_t copy_entry =
        kept.empty() ? index : *formatting_.find({.depth = kept.front(), .serial = serials_[kept.front()]}) + 1;
    formatting_.move_elements([&](OpenElementRef element) {
      const auto found = element.depth >= formatting_depth ? moved.find(element.serial) : moved.end();
      return found == moved.end() ? element : found->second;
    });
    formatting_.move(index, copy_entry);

    open_.resize(formatting_depth);
    foreign_.resize(formatting_depth);
    serials_.resize(formatting_depth);
    block_marks_.resize(formatting_depth);
    std::ranges::move(names, std::back_inserter(open_));
    foreign_.resize(open_.size(), false);  // no SVG or MathML is open where formatting moves
    std::ranges::move(serials, std::back_inserter(serials_));
    std::ranges::move(block_marks, std::back_inserter(block_marks_));
  }

  bool in_scope(std::size_t depth) const {
    return depth >= first_reachable() &&
           std::ranges::none_of(std::span(open_).subspan(depth + 1),
                                [](const std::string& name) { return bounds_scope(name); });
  }

  static bool bounds_scope(std::string_view name) {
    return sets_formatting_marker(name) || name == "table" || name == "html";
  }

  bool paragraph_in_button_scope() const {
    for (std::size_t depth = open_.size(); depth-- > first_reachable();) {
      if (open_[depth] == "p") return true;
      if (bounds_scope(open_[depth]) || open_[depth] == "button") return false;
    }
    return false;
  }

  [[nodiscard]] bool is_open(OpenElementRef ref) const {
    return ref.depth < open_.size() && serials_[ref.depth] == ref.serial;
  }
  [[nodiscard]] OpenElementRef current() const { return {.depth = open_.size() - 1, .serial = serials_.back()}; }

  // The tree that the repaired text makes nests as this stack does; the parser places what lies past a chapter's depth
  // beside the deepest element.
  void push(const std::string& name) {
    // SVG and MathML hold their own elements, but for those of theirs that hold HTML.
    const bool in_foreign_parent = !open_.empty() && foreign_.back() && !is_integration_point(open_.back());
    foreign_.push_back(is_foreign_root(name) || in_foreign_parent);
    open_.push_back(name);
    serials_.push_back(next_serial_++);
    block_marks_.emplace_back();
  }

  // The innermost open elements, as far as a tag looks for the one it closes, which keeps every tag's work bounded
  // however deep the elements nest; and the depth of the first of them.
  [[nodiscard]] std::span<const std::string> reachable() const {
    return std::span(open_).last(std::min(open_.size(), kReach));
  }
  [[nodiscard]] std::size_t first_reachable() const { return open_.size() - reachable().size(); }

  void write(const HtmlTag& tag) {
    const std::string written = write_xml_tag(tag);
    if (written != text_.substr(tag.start, tag.end - tag.start)) output_.replace(tag.start, tag.end, written);
  }

  void close_down_to(std::size_t depth, std::size_t offset) {
    while (open_.size() > depth) {
      output_.insert(offset, fmt::format("</{}>", open_.back()));
      pop();
    }
  }

  void pop() {
    if (is_foreign_root(open_.back())) --foreign_depth_;
    formatting_.closed(current());
    open_.pop_back();
    foreign_.pop_back();
    serials_.pop_back();
    block_marks_.pop_back();
  }

  std::string_view text_;
  Splicer output_;
  NextOccurrence comment_ends_;
  NextOccurrence bang_comment_ends_;
  NextOccurrence section_ends_;
  std::vector<std::string> open_;       // outermost first
  std::vector<bool> foreign_;           // of each open element, whether it is one of SVG's or MathML's
  std::vector<std::uint64_t> serials_;  // of each open element, which no other element shares
  // Of each open block, where its start tag stands, when a formatting element may yet move out of it.
  struct BlockMarks {
    Splicer::Mark before;
    Splicer::Mark inside;
  };
  std::vector<std::optional<BlockMarks>> block_marks_;
  std::uint64_t next_serial_ = 0;
  FormattingElements formatting_;
  std::size_t foreign_depth_ = 0;       // of svg and math elements among them
  std::size_t content_after_root_ = 0;  // where something was found to follow the root's end tag
  bool in_cdata_section_ = false;
  bool cuts_into_tags_ = false;
  std::size_t reopened_ = 0;  // formatting elements opened again, in all
  bool root_started_ = false;
  bool head_seen_ = false;
  bool body_seen_ = false;
  std::string stray_text_;  // as XML text, until it is placed
};

}  // namespace

std::optional<std::string> repair_mismatched_tags(std::string_view normalized) {
  std::optional<std::string> repaired = SoupRepair(normalized).run();
  // Where the repair reads as text what the normaliser took for a comment or an instruction, such as the rest of a
  // tag that never ends, what it holds has not been made fit for text. And HTML reads some references otherwise.
  if (auto sanitized = sanitize_character_data(repaired ? *repaired : normalized, References::Html)) {
    repaired = std::move(sanitized);
  }
  return repaired;
}

bool repair_cuts_into_tags(std::string_view text) {
  // Only a comment or an instruction can be cut out of a tag, and most chapters have none past their declaration.
  const std::size_t first_section = std::min(text.find("<!--"), text.find("<?", text.starts_with("<?") ? 2 : 0));
  if (first_section == npos) return false;
  SoupRepair repair(text);
  static_cast<void>(repair.run());
  return repair.cuts_into_tags();
}

}  // namespace vesk::source

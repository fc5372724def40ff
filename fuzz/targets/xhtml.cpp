// A chapter's text: repair, parsing, the document model, and that model as the HTML of a footnote.

#include <algorithm>

#include "base/ascii.h"
#include "base/utf8.h"
#include "fuzz/common/checks.h"
#include "fuzz/target.h"
#include "publication/xhtml/element_scan.h"
#include "publication/xhtml/parse.h"
#include "runtime/footnotes/discovery.h"
#include "runtime/footnotes/footnote_html.h"

namespace vesk::fuzz {
namespace {

// The quick look that spares most chapters a parse must never miss a note.
void check_note_scan(std::string_view text, const source::SourceArena& arena) {
  const bool has_note = std::ranges::any_of(publication::scan_epub_type_attribute_hints(arena), [](const auto& hint) {
    return hint.epub_type.contains(runtime::kNoteTypeWord);
  });
  require(!has_note || publication::may_declare_epub_type(text, runtime::kNoteTypeWord), "no note is overlooked");
}

// Between the quotation marks of a tag, names and values take turns.
void check_tag(std::string_view tag) {
  require(!tag.starts_with("script"), "a footnote has no script", tag);
  const std::vector<std::string_view> pieces = split(tag, '"');
  for (std::size_t name = 0; name < pieces.size(); name += 2) {
    require(!pieces[name].contains(" on"), "a footnote has no event handler", tag);
    if (name + 1 == pieces.size() || !(pieces[name].ends_with("href=") || pieces[name].ends_with("src="))) continue;
    std::string url(pieces[name + 1]);
    std::erase_if(url, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    require(!trim_ascii_whitespace(url).starts_with("javascript:"), "a footnote has no script URL", tag);
  }
}

void check_footnote_html(std::span<const publication::DocumentNode> nodes) {
  const std::string html = to_ascii_lower(runtime::serialize_html(nodes, "OEBPS/"));
  for (std::size_t open = html.find('<'); open != std::string::npos; open = html.find('<', open + 1)) {
    check_tag(std::string_view(html).substr(open + 1, html.find('>', open) - open - 1));
  }
}

void run(ByteSpan input) {
  // The archive hands out no other text.
  const std::string text = to_utf8_lossy(as_text(input));
  std::ignore = source::SourceArena::from_xml(text);
  const auto chapter = publication::parse_xhtml_with_source(text);
  if (!chapter) return;
  require(is_valid_utf8(chapter->source->text_content(source::SourceArena::root_element())), "a tree's text is UTF-8");
  check_note_scan(text, *chapter->source);
  check_footnote_html(chapter->nodes);
}

}  // namespace

const Target kXhtml{"xhtml", run};

}  // namespace vesk::fuzz

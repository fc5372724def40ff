/*
 * Holds the sheets of a publication and hands them out by path, by `style` text or by encoding.
 * The constructor takes in and indexes all resources; embedded and decoded sheets are added as
 * chapters ask for them. A Sheet does its work on request and resolves its imports through the
 * library, so the index must be complete before then and the library must outlive its sheets.
 */
#include "style/chapter/sheet_library.h"

#include <absl/container/flat_hash_set.h>

#include "base/ascii.h"
#include "base/result.h"
#include "base/utf8.h"
#include "publication/resources/paths.h"
#include "publication/resources/publication_url.h"
#include "publication/resources/stylesheet_text.h"
#include "style/cascader/style_document.h"
#include "style/chapter/imports.h"

namespace vesk::style {
namespace {

std::string_view without_byte_order_mark(std::string_view text) {
  return text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

// A plain substring test, so `url(` inside a comment counts as well. That only costs sharing: the
// sheet is then kept per chapter.
bool may_refer_to_files(std::string_view css) {
  const std::string lower = to_ascii_lower(css);
  return lower.contains("url(") || lower.contains("@import");
}

}  // namespace

std::string resolve_stylesheet_href(std::string_view base_path, std::string_view href) {
  if (publication::source_path(href).empty()) return {};
  const bool from_root = href.starts_with('/') || href.starts_with('\\');
  return publication::normalize_path(std::string(from_root ? "" : publication::directory_of(base_path)).append(href));
}

Sheet::Sheet(const SheetLibrary& library, std::string path, std::shared_ptr<const std::string> text,
             std::shared_ptr<const std::string> undeclared_bytes)
    : library_(&library),
      path_(std::move(path)),
      text_(std::move(text)),
      undeclared_bytes_(std::move(undeclared_bytes)) {}

std::string_view Sheet::text() const { return without_byte_order_mark(*text_); }

const Sheet::Head& Sheet::head() {
  if (head_) return *head_;
  const SheetText parts = split_imports(text());
  Head& head = head_.emplace(Head{{}, Screening(parts.body)});
  absl::flat_hash_set<Sheet*> seen;
  for (const std::string_view url : parts.imports) {
    Sheet* imported = library_->find(resolve_stylesheet_href(path_, url)).first;
    if (imported && seen.insert(imported).second) head.imports.push_back(imported);
  }
  return head;
}

const Screening& Sheet::screening_with_imports() {
  if (!screening_with_imports_) screening_with_imports_.emplace(text());
  return *screening_with_imports_;
}

StyleResult<std::shared_ptr<const css::Stylesheet>> Sheet::parsed() {
  // Imported sheets are units of their own, so only the body goes to the parser. Head keeps no
  // copy of it, hence the second split.
  if (!parsed_) VESK_ASSIGN(parsed_, parse_stylesheet(split_imports(text()).body, publication::publication_url(path_)));
  return parsed_;
}

SheetLibrary::SheetLibrary(std::span<const publication::LoadedTextResource> stylesheets) {
  for (const auto& [href, text, undeclared_bytes] : stylesheets) {
    resources_.emplace_back(*this, publication::normalize_path(href), text, undeclared_bytes);
  }
  // Pointers into resources_ are taken only now, after the last emplace_back; one taken earlier
  // could dangle when the vector grew.
  for (Sheet& sheet : resources_) {
    Candidates& candidates = by_path_[publication::decoded_path(sheet.path())];
    if (candidates.count++ == 0) {
      candidates.first = &sheet;
    } else if (sheet.text().data() != candidates.first->text().data()) {
      // Comparing with the first is enough: texts X, X, Y give a count of 3 and texts_differ true.
      candidates.texts_differ |= sheet.text() != candidates.first->text();
    }
  }
}

SheetLibrary::Candidates SheetLibrary::find(std::string_view path) const {
  const auto found = by_path_.find(publication::decoded_path(path));
  return found == by_path_.end() ? Candidates() : found->second;
}

Sheet& SheetLibrary::embedded(std::string_view chapter_path, std::string_view text) {
  // Many books repeat one <style> element in every chapter. Unless it names files, it means the same in all of them.
  const std::string path = may_refer_to_files(text) ? publication::normalize_path(chapter_path) : "";
  const auto found = by_path_and_text_.find(std::pair(std::string_view(path), without_byte_order_mark(text)));
  if (found != by_path_and_text_.end()) return *found->second;
  Sheet& sheet = embedded_.emplace_back(*this, path, std::make_shared<const std::string>(text));
  // The key views the new sheet's own path and text, which stay put in the deque. A view of the
  // local `path` or of the argument could dangle after the return.
  by_path_and_text_[{sheet.path(), sheet.text()}] = &sheet;
  return sheet;
}

Sheet& SheetLibrary::in_encoding(Sheet& sheet, std::string_view encoding) {
  if (!sheet.undeclared_bytes() || encoding.empty()) return sheet;
  // The reference stays valid because nothing else is inserted into by_encoding_ before it is
  // filled. Lower case lets `Windows-1252` and `windows-1252` share one copy.
  Sheet*& decoded = by_encoding_[std::pair(&sheet, to_ascii_lower(encoding))];
  if (decoded == nullptr) {
    auto text = publication::decode_stylesheet(*sheet.undeclared_bytes(), encoding).text;
    decoded = &decoded_.emplace_back(*this, sheet.path(), std::make_shared<const std::string>(std::move(text)));
  }
  return *decoded;
}

}  // namespace vesk::style

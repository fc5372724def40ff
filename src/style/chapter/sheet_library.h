// A publication's author style sheets. Each is split, screened and parsed at most once, when it is first needed, and
// then serves every link, import and chapter that names it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "css/cascade/stylesheet.h"
#include "publication/loaded_resources.h"
#include "style/cascader/style_error.h"
#include "style/chapter/gate.h"

namespace vesk::style {

// The canonical path that `href` names from the file at `base_path`.
std::string resolve_stylesheet_href(std::string_view base_path, std::string_view href);

class SheetLibrary;

// A CSS resource or the text of a <style> element. An imported sheet stays a unit of its own, with its own URL.
class Sheet {
 public:
  // For a <style> element `path` is that of its chapter. `undeclared_bytes` are those of a resource that names no
  // encoding, which the chapter that links it decodes.
  Sheet(const SheetLibrary& library, std::string path, std::shared_ptr<const std::string> text,
        std::shared_ptr<const std::string> undeclared_bytes = nullptr);

  const std::string& path() const { return path_; }
  std::string_view text() const;
  // Null unless the chapter that links the sheet decodes it.
  const std::shared_ptr<const std::string>& undeclared_bytes() const { return undeclared_bytes_; }

  // The sheets of its library that it imports, each once. An import that names no sheet is dropped.
  std::span<Sheet* const> imports() { return head().imports; }
  // What the gate finds once the @import rules are taken out, and what it finds when they are left in.
  const Screening& screening() { return head().screening; }
  const Screening& screening_with_imports();
  StyleResult<std::shared_ptr<const css::Stylesheet>> parsed();

 private:
  struct Head {
    std::vector<Sheet*> imports;
    Screening screening;
  };

  const Head& head();

  const SheetLibrary* library_;
  std::string path_;
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<const std::string> undeclared_bytes_;
  std::optional<Head> head_;
  std::optional<Screening> screening_with_imports_;
  std::shared_ptr<const css::Stylesheet> parsed_;
};

// Sheets never move while the library lives.
class SheetLibrary {
 public:
  // The resources that share one canonical path.
  struct Candidates {
    Sheet* first = nullptr;
    std::size_t count = 0;
    bool texts_differ = false;
  };

  explicit SheetLibrary(std::span<const publication::LoadedTextResource> stylesheets);
  SheetLibrary(const SheetLibrary&) = delete;
  SheetLibrary& operator=(const SheetLibrary&) = delete;

  // In the publication's order.
  std::span<Sheet> resources() { return resources_; }
  Candidates find(std::string_view path) const;
  Sheet& embedded(std::string_view chapter_path, std::string_view text);
  // The sheet as a chapter in `encoding` reads it: itself, unless it names no encoding of its own.
  Sheet& in_encoding(Sheet& sheet, std::string_view encoding);

 private:
  std::vector<Sheet> resources_;
  absl::flat_hash_map<std::string, Candidates> by_path_;  // by decoded path
  std::deque<Sheet> embedded_;
  absl::flat_hash_map<std::pair<std::string_view, std::string_view>, Sheet*> by_path_and_text_;
  std::deque<Sheet> decoded_;
  absl::flat_hash_map<std::pair<const Sheet*, std::string>, Sheet*> by_encoding_;
};

}  // namespace vesk::style

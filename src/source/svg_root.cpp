#include "source/svg_root.h"

#include <algorithm>
#include <new>

#include <expat.h>

#include "source/source_tree.h"

namespace vesk::source {
namespace {

// Expat spells a name in a namespace as the namespace's URI, this separator and the local name.
constexpr char kNamespaceSeparator = ' ';

}  // namespace

struct SvgRootReader::Parser {
  // No encoding is forced: a file may declare its own, or begin with a byte order mark.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> expat{XML_ParserCreateNS(nullptr, kNamespaceSeparator),
                                                                XML_ParserFree};
  bool seen_root = false;
  std::optional<SvgRootAttributes> root;

  static void on_start_tag(void* user_data, const char* name, const char** attributes) {
    Parser& self = *static_cast<Parser*>(user_data);
    if (self.seen_root) return;
    self.seen_root = true;
    XML_StopParser(self.expat.get(), XML_FALSE);

    const std::string_view qualified(name);
    const std::size_t split = qualified.rfind(kNamespaceSeparator);
    if (split == std::string_view::npos || qualified.substr(0, split) != kSvgNamespace ||
        qualified.substr(split + 1) != "svg") {
      return;
    }
    SvgRootAttributes& root = self.root.emplace();
    for (; *attributes != nullptr; attributes += 2) {
      const std::string_view attribute(attributes[0]);
      std::optional<std::string>* slot = attribute == "width"     ? &root.width
                                         : attribute == "height"  ? &root.height
                                         : attribute == "viewBox" ? &root.view_box
                                                                  : nullptr;
      if (slot && !*slot) slot->emplace(attributes[1]);
    }
  }
};

SvgRootReader::SvgRootReader() : parser_(std::make_unique<Parser>()) {
  if (!parser_->expat) throw std::bad_alloc();
  XML_SetUserData(parser_->expat.get(), parser_.get());
  XML_SetStartElementHandler(parser_->expat.get(), Parser::on_start_tag);
  // What lies outside the file is never fetched.
  XML_SetParamEntityParsing(parser_->expat.get(), XML_PARAM_ENTITY_PARSING_NEVER);
}

SvgRootReader::~SvgRootReader() = default;

bool SvgRootReader::feed(std::string_view piece, bool last) {
  if (done_) return false;
  const std::size_t room = kSvgRootReadLimit - read_;
  if (piece.size() >= room) {
    piece = piece.substr(0, room);
    last = true;
  }
  read_ += piece.size();
  const XML_Status status =
      XML_Parse(parser_->expat.get(), piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE);
  // A stopped parse reports an error of its own: the root has been seen, whatever follows it.
  if (parser_->seen_root || status == XML_STATUS_ERROR || last) {
    done_ = true;
    root_ = parser_->seen_root ? std::move(parser_->root) : std::nullopt;
  }
  return !done_;
}

std::optional<SvgRootAttributes> read_svg_root(std::string_view file) {
  SvgRootReader reader;
  reader.feed(file, true);
  return reader.root();
}

}  // namespace vesk::source

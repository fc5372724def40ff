#include "source/xml_parser.h"

#include <climits>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

// The library is built with DTD support, which declares the guard against entity expansion.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>
#include <fmt/core.h>

#include "base/invariant.h"

namespace vesk::source {
namespace {

// Entities may expand to no more than this many times the text that uses them, once they come to more than
// `kExpansionAllowance` bytes in all: a chapter that nests them to fill gigabytes is refused early.
constexpr float kMaximumAmplification = 100.0F;
constexpr unsigned long long kExpansionAllowance = 8ULL << 20;

// Prefixes are left to the builder: the parser would spell a namespace's URI out again for every name in it, which lets
// a small document cost gigabytes.
class XmlParser {
 public:
  XmlParser(TreeLimits limits, NameRules names, DocumentTypes document_types) : builder_(limits, names) {
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), on_start_tag, on_end_tag);
    XML_SetCharacterDataHandler(parser_.get(), on_text);
    XML_SetCommentHandler(parser_.get(), on_comment);
    XML_SetProcessingInstructionHandler(parser_.get(), on_processing_instruction);
    if (document_types == DocumentTypes::Refused) XML_SetStartDoctypeDeclHandler(parser_.get(), on_doctype);
    XML_SetParamEntityParsing(parser_.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    if (!XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_.get(), kMaximumAmplification) ||
        !XML_SetBillionLaughsAttackProtectionActivationThreshold(parser_.get(), kExpansionAllowance)) {
      invariant_stop("the parser guards against entity expansion");
    }
  }

  SourceResult<SourceArena> parse(std::string_view text) && {
    if (text.size() > INT_MAX) return std::unexpected(invalid(XML_ErrorString(XML_ERROR_NO_MEMORY)));
    const XML_Status status = XML_Parse(parser_.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (exception_) std::rethrow_exception(exception_);
    if (error_) return std::unexpected(std::move(*error_));
    if (status == XML_STATUS_OK) return std::move(builder_).finish();
    const XML_Error code = XML_GetErrorCode(parser_.get());
    if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
      return std::unexpected(SourceError{SourceError::Kind::TooMuchExpansion});
    return std::unexpected(invalid(XML_ErrorString(code)));
  }

 private:
  // No exception may unwind through the parser, and a stopped parser may still deliver an event or two.
  template <typename Handler>
  static void handle(void* user_data, Handler handler) noexcept {
    XmlParser& self = *static_cast<XmlParser*>(user_data);
    if (self.error_ || self.exception_) return;
    try {
      handler(self);
    } catch (...) {
      self.exception_ = std::current_exception();
    }
    if (self.error_ || self.exception_) XML_StopParser(self.parser_.get(), XML_FALSE);
  }

  static void on_start_tag(void* user_data, const char* name, const char** attributes) {
    handle(user_data, [&](XmlParser& self) {
      self.attributes_.clear();
      for (; *attributes != nullptr; attributes += 2) self.attributes_.push_back({attributes[0], attributes[1]});
      self.check(self.builder_.open_element(name, self.attributes_));
    });
  }

  static void on_end_tag(void* user_data, const char* /*name*/) {
    handle(user_data, [](XmlParser& self) { self.check(self.builder_.close_element()); });
  }

  static void on_text(void* user_data, const char* text, int length) {
    handle(user_data, [&](XmlParser& self) { self.builder_.append_text({text, static_cast<std::size_t>(length)}); });
  }

  static void on_comment(void* user_data, const char* /*text*/) {
    handle(user_data, [](XmlParser& self) { self.check(self.builder_.pass_comment()); });
  }

  static void on_processing_instruction(void* user_data, const char* /*target*/, const char* data) {
    on_comment(user_data, data);
  }

  static void on_doctype(void* user_data, const char* /*name*/, const char* /*system_id*/, const char* /*public_id*/,
                         int /*has_internal_subset*/) {
    handle(user_data, [](XmlParser& self) { self.error_ = self.invalid("document type declaration is not allowed"); });
  }

  void check(BuildResult<> result) {
    if (!result) error_ = error_for(result.error());
  }

  SourceError error_for(BuildFault fault) const {
    switch (fault) {
      case BuildFault::TooDeep: return {SourceError::Kind::NestingTooDeep};
      case BuildFault::TooManyNodes: return {SourceError::Kind::TooManyNodes};
      case BuildFault::MalformedName: return invalid("malformed qualified name");
      case BuildFault::UnboundPrefix: return invalid("unbound prefix");
      case BuildFault::ForbiddenBinding: return invalid("forbidden namespace declaration");
      case BuildFault::DuplicateAttribute: return invalid("duplicate attribute");
    }
    invariant_stop("build fault has a known kind");
  }

  SourceError invalid(std::string_view what) const {
    return {SourceError::Kind::InvalidXhtml, fmt::format("{} at {}:{}", what, XML_GetCurrentLineNumber(parser_.get()),
                                                         XML_GetCurrentColumnNumber(parser_.get()) + 1)};
  }

  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_{XML_ParserCreate("UTF-8"), XML_ParserFree};
  SourceBuilder builder_;
  std::vector<RawAttribute> attributes_;
  std::optional<SourceError> error_;
  std::exception_ptr exception_;
};

}  // namespace

SourceResult<SourceArena> parse_xml(std::string_view text, TreeLimits limits, NameRules names,
                                    DocumentTypes document_types) {
  return XmlParser(limits, names, document_types).parse(text);
}

}  // namespace vesk::source

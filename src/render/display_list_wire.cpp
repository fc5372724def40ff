/*
 * Encodes a list of primitives as bytes, with their digest and the images and font stacks they
 * use. The same `Encoder` walks the list twice: first into a `Survey`, which measures and checks,
 * then into an `Output`, which writes. The second pass relies on the first having found no error
 * and on the list staying as it was in between.
 */
#include "render/display_list_wire.h"

#include <cmath>
#include <concepts>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "base/byte_writer.h"
#include "base/overloaded.h"

namespace vesk::render {
namespace {

// Written without a length before it, unlike the strings in the list.
constexpr std::string_view kTag = "VESKDL1";

// These numbers are the format. They count up from 1, so `FillRect` is 7 and `TextRun` 13, and a
// name put in the middle would renumber those after it.
enum class PrimitiveCode : std::uint16_t {
  Save = 1,
  Restore,
  Translate,
  Scalar,
  Transform,
  Clip,
  FillRect,
  FillPath,
  StrokePath,
  BoxShadow,
  Image,
  DecoratedText,
  TextRun,
};
enum class TransformCode : std::uint8_t { Rotate = 1, Scale, Translate };
enum class PathCode : std::uint8_t { MoveTo = 1, LineTo, Arc, Ellipse, Rectangle, Close };

// No code on the wire is 0.
template <typename Enum>
std::uint8_t one_based(Enum value) {
  // An enumerator numbered 0 goes out as 1 and one numbered 3 as 4, so reordering such an enum
  // changes the bytes. The result fits a u8 for numbers up to 254.
  return static_cast<std::uint8_t>(static_cast<int>(value) + 1);
}

// A dry run of the encoding: it finds how many bytes a list takes, or the first thing in it that cannot be written.
class Survey {
 public:
  template <std::unsigned_integral T>
  void integer(T /*value*/) {
    // The width of a field is that of its C++ type, here as in `Output`, so changing a member's
    // type changes the format.
    size_ += sizeof(T);
  }

  template <std::floating_point T>
  void number(T value) {
    // Only the first error is kept, and counting goes on after it; the size is of use only when
    // there is none.
    if (!std::isfinite(value) && !error_) error_ = "display value contains NaN or infinity";
    size_ += sizeof(T);
  }

  void length(std::size_t count, std::string_view label) {
    // Checked here because `Output::length` casts to u32 without looking.
    if (!std::in_range<std::uint32_t>(count) && !error_) error_ = fmt::format("{} length exceeds u32", label);
    size_ += sizeof(std::uint32_t);
  }

  void raw(std::string_view bytes) { size_ += bytes.size(); }

  std::size_t size() const { return size_; }
  const std::optional<std::string>& error() const { return error_; }

 private:
  std::size_t size_ = 0;
  std::optional<std::string> error_;
};

// Writes a list that has passed its survey.
class Output {
 public:
  // The survey's size lets the buffer be allocated once, before anything is written.
  explicit Output(std::size_t size) { writer_.reserve(size); }

  void integer(std::uint8_t value) { writer_.u8(value); }
  void integer(std::uint16_t value) { writer_.u16(value); }
  void integer(std::uint32_t value) { writer_.u32(value); }
  void integer(std::uint64_t value) { writer_.u64(value); }
  void number(float value) { writer_.f32(value); }
  void number(double value) { writer_.f64(value); }
  void length(std::size_t count, std::string_view /*label*/) { writer_.u32(static_cast<std::uint32_t>(count)); }
  void raw(std::string_view bytes) { writer_.raw(bytes); }

  Bytes take() && { return std::move(writer_).take(); }

 private:
  ByteWriter writer_;
};

// The format itself: each `put` lists the fields of one value in their order on the wire.
template <typename Sink>
class Encoder {
 public:
  explicit Encoder(Sink& sink) : sink_(sink) {}

  void encode(const PrimitiveList& list) {
    sink_.raw(kTag);
    fields(kDisplayListVersion, list.scale);
    sequence("primitive", list.primitives);
  }

 private:
  // The fold over the comma runs from left to right, so the order of the arguments is the order on
  // the wire.
  void fields(const auto&... values) { (put(values), ...); }

  void sequence(std::string_view label, const auto& values) {
    sink_.length(values.size(), label);
    for (const auto& value : values) put(value);
  }

  void put(std::unsigned_integral auto value) { sink_.integer(value); }
  void put(std::floating_point auto value) { sink_.number(value); }
  void put(PrimitiveCode code) { put(std::to_underlying(code)); }
  void put(TransformCode code) { put(std::to_underlying(code)); }
  void put(PathCode code) { put(std::to_underlying(code)); }

  void put(const std::string& text) {
    sink_.length(text.size(), "string");
    sink_.raw(text);
  }

  template <typename T>
  void put(const std::optional<T>& value) {
    // A bool is an unsigned integral too, but `Output` has no overload for it, hence the u8. An
    // absent value takes this one byte; the string "ab" takes 1 + 4 + 2 = 7.
    put(std::uint8_t{value.has_value()});
    if (value) put(*value);
  }

  template <typename... Alternatives>
  void put(const std::variant<Alternatives...>& value) {
    // The index of the alternative is not written. Primitives and path ops each begin with a code
    // of their own, so their order in the variant does not matter, but a new alternative needs its
    // own `put`.
    std::visit([this](const auto& alternative) { this->put(alternative); }, value);
  }

  void put(const Point& point) { fields(point.x, point.y); }
  void put(const Radii& radii) { fields(radii.x, radii.y); }
  void put(const Rect& rect) { fields(rect.x, rect.y, rect.width, rect.height); }
  void put(const DashPattern& dashes) { fields(dashes.dash, dashes.gap); }
  void put(const TilePlan& tiles) { fields(tiles.first, tiles.columns, tiles.rows); }

  void put(const ReaderColor& color) {
    const auto [red, green, blue, alpha] = color.none;
    // One bit for each channel without a value, red lowest: red and alpha together give 1 | 8 = 9.
    // The channels themselves are written all the same.
    const auto none_flags = static_cast<std::uint8_t>(int{red} | int{green} << 1 | int{blue} << 2 | int{alpha} << 3);
    fields(one_based(color.space), color.red, color.green, color.blue, color.alpha, none_flags);
  }

  void put(const FillMode& mode) {
    put(one_based(mode.kind));
    // The other kinds have nothing after the code, so a decoder must look at the kind before it
    // knows whether a cover follows.
    if (mode.kind == FillMode::Kind::Opaque) put(mode.cover);
  }

  void put(const Path& path) { sequence("path op", path); }
  void put(const path_op::MoveTo& op) { fields(PathCode::MoveTo, op.to); }
  void put(const path_op::LineTo& op) { fields(PathCode::LineTo, op.to); }
  void put(const path_op::Arc& op) { fields(PathCode::Arc, op.center, op.radii, op.start, op.sweep); }
  void put(const path_op::Ellipse& op) { fields(PathCode::Ellipse, op.center, op.radii); }
  void put(const path_op::Rectangle& op) { fields(PathCode::Rectangle, op.rect); }
  void put(const path_op::Close& /*op*/) { put(PathCode::Close); }

  // Spelled out because `primitive::Translate` is also a primitive: the general overload for
  // variants would give it the u16 `PrimitiveCode` where a u8 `TransformCode` belongs.
  void put(const primitive::TransformOp& op) {
    match(
        op, [this](const transform::Rotate& rotate) { fields(TransformCode::Rotate, rotate.angle); },
        [this](const transform::Scale& scale) { fields(TransformCode::Scale, scale.x, scale.y); },
        [this](const primitive::Translate& move) { fields(TransformCode::Translate, move.dx, move.dy); });
  }

  void put(const ReaderTextShadow& shadow) { fields(shadow.offset, shadow.blur, shadow.color); }
  void put(const TextCluster& cluster) { fields(cluster.offset, cluster.origin); }

  void put(const ReaderTextRun& run) {
    // Neither `paint` nor its `family_stack` may be null; both are followed without a check, here
    // and in `list_resources`.
    const ReaderRunPaint& paint = *run.paint;
    fields(run.text, run.rect, *paint.family_stack, paint.font_size, paint.font_weight, one_based(paint.italic),
           paint.color);
    sequence("text shadow", paint.text_shadows);
    fields(run.line_height, run.link, run.aux_text, run.aux_number);
    sequence("cluster", run.clusters);
  }

  void put(const primitive::Save& /*save*/) { put(PrimitiveCode::Save); }
  void put(const primitive::Restore& /*restore*/) { put(PrimitiveCode::Restore); }
  void put(const primitive::Translate& move) { fields(PrimitiveCode::Translate, move.dx, move.dy); }
  void put(const primitive::Scalar& scalar) { fields(PrimitiveCode::Scalar, scalar.value); }
  void put(const primitive::Clip& clip) { fields(PrimitiveCode::Clip, clip.path); }
  void put(const primitive::FillRect& fill) { fields(PrimitiveCode::FillRect, fill.rect, fill.color, fill.mode); }
  void put(const primitive::DecoratedText& text) { fields(PrimitiveCode::DecoratedText, text.run); }
  void put(const primitive::TextRun& text) { fields(PrimitiveCode::TextRun, text.run); }

  void put(const primitive::Transform& transform) {
    // The origin comes before the counted ops.
    fields(PrimitiveCode::Transform, transform.origin);
    sequence("transform", transform.ops);
  }

  void put(const primitive::FillPath& fill) {
    fields(PrimitiveCode::FillPath, fill.path, one_based(fill.rule), fill.color, fill.mode);
  }

  void put(const primitive::StrokePath& stroke) {
    fields(PrimitiveCode::StrokePath, stroke.path, stroke.width, stroke.color, one_based(stroke.cap), stroke.dashes);
  }

  void put(const primitive::BoxShadow& shadow) {
    fields(PrimitiveCode::BoxShadow, shadow.path, shadow.blur, shadow.offset, shadow.color, shadow.outline);
  }

  void put(const primitive::Image& image) {
    fields(PrimitiveCode::Image, image.href, image.destination, image.source, image.tiles);
  }

  Sink& sink_;
};

const ReaderTextRun* text_of(const Primitive& primitive) {
  if (const auto* decorated = std::get_if<primitive::DecoratedText>(&primitive)) return &decorated->run;
  if (const auto* plain = std::get_if<primitive::TextRun>(&primitive)) return &plain->run;
  return nullptr;
}

void list_resources(const Primitives& primitives, ReaderEncodedDisplayList& encoded) {
  // The sets hold views into the primitives, which outlive them. They drop repeats and sort, so
  // the lists do not follow the order of painting.
  std::set<std::string_view> images;
  std::set<std::string_view> stacks;
  for (const Primitive& primitive : primitives) {
    if (const auto* image = std::get_if<primitive::Image>(&primitive)) images.insert(image->href);
    if (const ReaderTextRun* run = text_of(primitive)) stacks.insert(*run->paint->family_stack);
  }
  stacks.erase("");
  encoded.image_hrefs.assign(images.begin(), images.end());
  encoded.family_stacks.assign(stacks.begin(), stacks.end());
}

}  // namespace

// Gives either the whole encoding or the first error of the survey, in which case no output buffer
// has been made. An empty list is valid and comes out as the tag, the version, the scale and a
// count of 0.
std::expected<ReaderEncodedDisplayList, ReaderDisplayListWireError> encode_reader_primitive_list(
    const PrimitiveList& list) {
  Survey survey;
  Encoder(survey).encode(list);
  if (survey.error()) return std::unexpected(ReaderDisplayListWireError{*survey.error()});

  Output output(survey.size());
  Encoder(output).encode(list);

  // The cast loses nothing, as the survey has already refused a list whose count does not fit a
  // u32.
  ReaderEncodedDisplayList encoded{.bytes = std::move(output).take(),
                                   .primitive_count = static_cast<std::uint32_t>(list.primitives.size())};
  // Taken over the finished bytes, tag and version included, so it has to come after they are
  // moved into `encoded`.
  encoded.digest = sha256(encoded.bytes);
  list_resources(list.primitives, encoded);
  return encoded;
}

}  // namespace vesk::render

/*
 * Rebuilds a list of drawing primitives from its encoded bytes. `decode_display_list` checks the
 * envelope and reads the list; the cursor then calls the `read` overload of each item's type,
 * which reads its parts through further overloads. The order of the arguments to `in` is the order
 * on the wire, so swapping two of them changes the format. No overload reports a fault itself:
 * faults gather in the cursor until `finish`.
 */
#include "host/client/display_list.h"

#include "host/client/cursor.h"
#include "host/client/digest.h"

namespace vesk::host {

// The two enumerators are the ends of the accepted range, so one added beyond them is refused
// until the bound here moves too.
static void read(Cursor& in, FillRule& code) { in.code(code, FillRule::NonZero, FillRule::EvenOdd); }
static void read(Cursor& in, LineCap& code) { in.code(code, LineCap::Butt, LineCap::Round); }
static void read(Cursor& in, Slant& code) { in.code(code, Slant::Upright, Slant::Italic); }

static void read(Cursor& in, Point& point) { in(point.x, point.y); }
static void read(Cursor& in, Dash& dash) { in(dash.length, dash.gap); }
static void read(Cursor& in, TilePlan& plan) { in(plan.first, plan.columns, plan.rows); }
static void read(Cursor& in, TextShadow& shadow) { in(shadow.offset, shadow.blur, shadow.color); }
static void read(Cursor& in, Cluster& cluster) { in(cluster.offset, cluster.origin); }

// The least sizes of a list's items. A colour is a space, four components and a mark; the least path operation, and
// the least primitive, is its code alone.
using namespace wire_size;
namespace {
// A point takes 16 bytes and a colour 1 + 16 + 1 = 18, which makes a shadow 16 + 8 + 18 = 42.
constexpr std::size_t kPoint = 2 * kF64, kColor = kU8 + 4 * kF32 + kU8;
}  // namespace
static constexpr std::size_t least_wire_size(const TextShadow*) { return kPoint + kF64 + kColor; }
// These sizes only limit the room reserved up front: with 100 bytes left, a claimed count of 1000
// clusters reserves 100 / 20 = 5. A size that is too high costs reallocations, but refuses no
// list.
static constexpr std::size_t least_wire_size(const Cluster*) { return kU32 + kPoint; }
static constexpr std::size_t least_wire_size(const PathOp*) { return kU8; }
// A rotation is the shortest, with a code and one number.
static constexpr std::size_t least_wire_size(const TransformOp*) { return kU8 + kF64; }
static constexpr std::size_t least_wire_size(const Primitive*) { return kU16; }

static void read(Cursor& in, Color& color) {
  in.require(in.next<std::uint8_t>() == 1, "a colour that is not sRGB");
  in(color.red, color.green, color.blue, color.alpha);
  in.require(in.next<std::uint8_t>() == 0, "a colour with a missing component");
}

static void read(Cursor& in, FillMode& mode) {
  in.code(mode.kind, FillKind::Plain, FillKind::Opaque);
  // `covers` is on the wire only for an opaque fill; reading it for a plain one would shift all
  // later fields.
  if (mode.kind == FillKind::Opaque) in(mode.covers);
}

static void read(Cursor& in, PathOp& op) {
  const auto number = [&] { return in.next<double>(); };
  switch (in.next<std::uint8_t>()) {
    case 1: op = MoveTo{in.next<Point>()}; break;
    case 2: op = LineTo{in.next<Point>()}; break;
    // Braces evaluate their items from left to right, which keeps these reads in wire order. The
    // arguments of a function call have no such order.
    case 3: op = Arc{in.next<Point>(), number(), number(), number(), number()}; break;
    case 4: op = Ellipse{in.next<Point>(), number(), number()}; break;
    case 5: op = in.next<Rect>(); break;
    case 6: op = Close{}; break;
    // How many bytes an unknown operation takes cannot be told, so the fault ends the reading of
    // the whole list.
    default: in.require(false, "an unknown path operation");
  }
}

static void read(Cursor& in, TransformOp& op) {
  switch (in.next<std::uint8_t>()) {
    case 1: op = Rotate{in.next<double>()}; break;
    case 2: op = Scale{in.next<double>(), in.next<double>()}; break;
    case 3: op = Translate{in.next<double>(), in.next<double>()}; break;
    default: in.require(false, "an unknown transform operation");
  }
}

static void read(Cursor& in, Transform& transform) { in(transform.origin, transform.ops); }
static void read(Cursor& in, FillRect& fill) { in(fill.rect, fill.color, fill.mode); }
static void read(Cursor& in, FillPath& fill) { in(fill.path, fill.rule, fill.color, fill.mode); }
static void read(Cursor& in, StrokePath& line) { in(line.path, line.width, line.color, line.cap, line.dash); }
static void read(Cursor& in, BoxShadow& shadow) {
  in(shadow.path, shadow.sigma, shadow.offset, shadow.color, shadow.box);
}
static void read(Cursor& in, Image& image) { in(image.href, image.destination, image.source, image.tiles); }

static void read(Cursor& in, Text& run) {
  in(run.text, run.rect, run.family_stack, run.font_size, run.font_weight, run.slant, run.color, run.shadows);
  in(run.line_height, run.link, run.aux_text, run.aux_number, run.clusters);
  // Checked once both the text and its clusters are read. Offsets count bytes, and one at the very
  // end is allowed: a text of 5 bytes takes 0 to 5.
  for (const Cluster& cluster : run.clusters)
    in.require(cluster.offset <= run.text.size(), "a cluster outside its text");
}

static void read(Cursor& in, Primitive& primitive) {
  switch (in.next<std::uint16_t>()) {
    case 1: primitive = Save{}; break;
    case 2: primitive = Restore{}; break;
    case 3: primitive = Translate{in.next<double>(), in.next<double>()}; break;
    case 4: primitive = Scalar{in.next<double>()}; break;
    case 5: primitive = in.next<Transform>(); break;
    case 6: primitive = Clip{in.next<Path>()}; break;
    case 7: primitive = in.next<FillRect>(); break;
    case 8: primitive = in.next<FillPath>(); break;
    case 9: primitive = in.next<StrokePath>(); break;
    case 10: primitive = in.next<BoxShadow>(); break;
    case 11: primitive = in.next<Image>(); break;
    // Codes 12 and 13 carry the same fields; only the code tells decorated text from plain.
    // `emplace` returns the Text inside the variant, so the flag is set in place.
    case 12: primitive.emplace<Text>(in.next<Text>()).decorated = true; break;
    case 13: primitive = in.next<Text>(); break;
    default: in.require(false, "an unknown primitive");
  }
}

Result<DisplayList> decode_display_list(const EncodedDisplayList& encoded) {
  DisplayList list;
  Cursor in(encoded.bytes);
  // Comes before any read, so that bytes with a wrong digest are reported as such and not by some
  // later fault that follows from it.
  in.require(sha256(encoded.bytes) == encoded.digest, "a digest that is not its own");
  in.tag("VESKDL1");
  in.require(in.next<std::uint32_t>() == 2, "an unknown version");
  in(list.scale, list.primitives);
  // The list's own count has already steered the reading; this compares the result with the count
  // given beside the bytes, so 3 primitives read where 4 were announced are refused.
  in.require(list.primitives.size() == encoded.primitive_count, "a count that is not its own");
  // A list that was read only in part never gets out: `finish` returns it only when there was no
  // fault and no byte is left.
  return in.finish("VESKDL1", std::move(list));
}

}  // namespace vesk::host

/*
 * Turns patterns into random text by means of a table of named rules. A pattern refers to a rule
 * as "$name;", and expand replaces the reference with one of the rule's alternatives, which is a
 * pattern itself and is expanded in the same way until no reference is left. The choices are drawn
 * from the generator's one random engine, so the same seed followed by the same calls gives the
 * same text. Adding, repeating or reordering alternatives can therefore change what an existing
 * seed produces.
 */
#include "fuzz/markup_generator.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/invariant.h"

namespace vesk::fuzz {
namespace {

// From this depth on only first alternatives are taken, and no first alternative leads back to its own rule.
constexpr int kMaxDepth = 9;

// A rule may be used by other rules or only by a caller's pattern: no alternative refers to
// "layout", "rule", "element" or "wrapper", so a search of the table alone does not show whether
// such a rule can go.
struct Rule {
  // Written without the "$" and ";" of a reference. Names have to be unique, since the search
  // takes the first match and a second rule of the same name would never be reached.
  std::string_view name;
  // The alternatives are equally likely one by one, so weight comes from repetition: "edge" has
  // eight, of which two are "top", giving it a chance of 2 in 8 against 1 in 8 for "left". The
  // first doubles as the way out of deep nesting and should stay the simplest. An alternative
  // cannot contain a literal "|" or "$", but a ";" outside a reference is ordinary text.
  std::string_view alternatives;  // Separated by "|". One that is repeated is more likely.
};

// clang-format off
constexpr Rule kGrammar[] = {
    {"layout", "$side; $side;|$side; $side; $small;|$side; $side; 0 $font; $ratio;|$side; $side; $small; 16 $ratio; 2|"
               "$side; $side; 0 $font; 1 1 $ratio;|$side; $side; 0 16 $number;|$number; $side;"},
    {"side", "200|40|64|100|100|120.5|160|300|600|17"},
    {"font", "16|8|12.5|30|100|1"},
    {"ratio", "1|2|3|1.5|0.3|2.625"},

    {"small", "1|0|2|3|5|8|10|0.5|1.25"},
    {"number", "$small;|$small;|$small;|$small;|16|20|33.3|40|50|64|99|100|120|200|450|-1|-10|-60|-200|$extreme;"},
    {"extreme", "0.01|-0|1e-7|1e-40|1000|-1000|-1e9|-3e38|1e9|3e38|1e39|16777217"},
    {"length", "$number;px|$number;px|$number;px|$number;px|$number;%|$number;%|$small;em|$small;$unit;|0|"
               "calc($length; + $length;)|min($length;,$length;)|calc($length; / $number;)"},
    {"unit", "rem|ex|ch|vh|vw|pt|cm|lh"},
    {"size", "$length;|$length;|$length;|$length;|auto|min-content|max-content|fit-content"},
    {"margin", "$length;|$length;|$length;|auto"},
    {"edge", "top|bottom|left|right|top|bottom|inline-start|block-end"},
    {"color", "red|#0008|transparent|currentcolor|white|rgb($number; 0 0/$small;)|oklch(.5 $number; $number;)"},
    {"stroke", "solid|dotted|dashed|double|groove|ridge|inset|outset|none|hidden"},
    {"image", "wide.png|tall.png|dot.png|missing.png"},
    {"transform", "rotate($number;deg)|scale($number;)|translate($length;,$length;)|$transform; $transform;"},

    {"declaration", "$box;|$box;|$box;|$flow;|$flow;|$flow;|$typography;|$typography;|$paint;"},
    {"box", "width:$size;|width:$size;|height:$size;|height:$size;|max-width:$size;|min-width:$size;|max-height:$size;|"
            "min-height:$size;|margin:$margin; $margin;|margin-$edge;:$margin;|margin-$edge;:$margin;|padding:$length;|"
            "padding-$edge;:$length;|border:$length; $stroke; $color;|border-$edge;:$length; $stroke;|"
            "box-sizing:border-box|border-spacing:$length; $length;|border-collapse:collapse"},
    {"flow", "float:left|float:right|float:left;width:$size;|float:right;height:$length;|clear:$clear;|"
             "display:$display;|display:$display;|display:inline-block|break-before:page|page-break-after:always|"
             "page-break-inside:avoid|overflow:hidden|writing-mode:vertical-rl|writing-mode:$writing;|"
             "position:relative;$edge;:$length;|position:absolute|"
             "display:flex;justify-content:center;align-items:center|list-style-type:$marker;"},
    {"clear", "both|left|right"},
    {"display", "block|inline|inline-block|none|contents|flow-root|list-item|flex|grid|table|inline-table|table-row|"
                "table-cell|table-caption|table-row-group|table-header-group|table-column"},
    {"writing", "horizontal-tb|vertical-rl|vertical-lr"},
    {"marker", "none|disc|circle|square|decimal|lower-roman|upper-alpha|cjk-ideographic"},
    {"typography", "font-size:$length;|font-size:$length;|line-height:$length;|line-height:$small;|font-family:small|"
                   "font-weight:bold|font-style:italic|text-align:justify|text-align:$align;|text-indent:$length;|"
                   "letter-spacing:$length;|word-spacing:$length;|white-space:$space;|word-break:break-all|"
                   "word-break:keep-all|overflow-wrap:anywhere|overflow-wrap:break-word|line-break:$strictness;|"
                   "vertical-align:$baseline;|ruby-align:$ruby;|direction:rtl|unicode-bidi:bidi-override|"
                   "text-transform:uppercase|text-justify:inter-character|object-fit:$fit;"},
    {"align", "center|right|left|end|justify"},
    {"space", "pre|pre-wrap|pre-line|nowrap|break-spaces|normal"},
    {"strictness", "strict|loose|anywhere"},
    {"baseline", "super|sub|top|middle|bottom|text-top|text-bottom|$length;"},
    {"ruby", "start|center|space-between|space-around"},
    {"fit", "fill|cover|none|scale-down"},
    {"paint", "background:$color;|background:url($image;) $repeat; $length; $length;/$size; $size;|"
              "background:url($image;) center/cover|background:url($image;) $repeat; right bottom/contain|"
              "border-radius:$length;|border-radius:$length; $length;/$length;|opacity:$small;|color:$color;|"
              "box-shadow:$length; $length; $length; $length; $color;|box-shadow:inset $length; 0 $length;|"
              "text-shadow:$length; $length; $length; $color;|text-decoration:underline|text-decoration:line-through|"
              "transform:$transform;"},
    {"repeat", "repeat|no-repeat|repeat-x|repeat-y|space|round"},
    {"declarations", "$declaration;|$declaration;;$declaration;|$declaration;;$declaration;;$declaration;"},
    {"selector", "p|*|body|body|html|div|span|td|table|img|li|rt|ruby|a|.a|.b|div>*|:first-child"},
    {"rule", "$selector;{$declarations;}"},

    {"word", "the|office|AVA|fi|well-known|a/b|1,000.50|Supercalifragilistic|e\u0301\u0302|soft\u00ADhy\u00ADphen|שלום|"
             "سَلام|لا|क्षि|ภาษาไทย|한글|😀|👩‍👩‍👧|🇯🇵|𠮷|ß|İ|&amp;|$japanese;|$japanese;|$japanese;|$sign;|$sign;"},
    {"japanese", "あいう|漢字|日本語の文章|「あ」|「『い』」|、|。|。」|（え）|・|ー|っゃ|……|——|！？|Ａ１|葛\U000E0100|々"},
    {"sign", " |  |\n|\t|\u00A0|\u3000|\u200B|\u200D|\u2060|\u00AD|\u2028|\u202E|\u2067|\u2069|\uFFFC|\uFEFF|\u0301|"
             "&#13;|\u0085|(|)|“|”|-|—|."},
    {"text", "$word;|$word; |$word;$word;|$word; $word; $word;|$text;$text;|$text; $text; $text;"},

    {"attribute", " style='$declarations;'| style='$declarations;'| style='$declarations;'| class='a'| class='b'|"
                  " id='a'| dir='rtl'| lang='ja'| lang='zh'| lang='ar'"},
    {"attributes", "||$attribute;|$attribute;|$attribute;"},
    {"inlines", "$text;|$text;|$inline;|$inline;$inlines;|$text;$inline;$text;"},
    {"inline", "$text;|<span$attribute;>$inlines;</span>|<span$attribute;>$inlines;</span>|<b>$inlines;</b>|<br/>|"
               "<sup>$inlines;</sup>|<a href='#a'$attributes;>$content;</a>|<img src='$image;' alt='i'$attributes;/>|"
               "<ruby$attributes;>$annotated;</ruby>|<ruby>$annotated;$annotated;</ruby>|"
               "<span style='display:inline-block;$declarations;'>$content;</span>|"
               "<a epub:type='noteref' href='#n'>$word;</a>|<!---->|"
               "<svg xmlns='http://www.w3.org/2000/svg' width='$length;' viewBox='0 0 $number; $number;'>"
               "<image xlink:href='$image;'/></svg>"},
    {"annotated", "$japanese;<rt>$japanese;</rt>|$text;<rt$attributes;>$text;</rt>|"
                  "<rb>$inlines;</rb><rp>(</rp><rt>$inlines;</rt><rp>)</rp>|"
                  "<rb>$inlines;</rb><rb>$text;</rb><rt>$text;</rt><rt>$text;</rt><rt>$text;</rt>|"
                  "$inlines;<rt>$text;</rt><rtc>$text;<rt>$text;</rt></rtc>"},
    {"content", "$text;|$inlines;|$inlines;|$block;|$block;|$block;$content;|$inlines;$block;|"},
    {"block", "<p$attributes;>$inlines;</p>|<p$attributes;>$inlines;</p>|<div$attribute;>$content;</div>|"
              "<div$attribute;>$content;</div>|<div style='$flow;;$box;'>$content;</div>|<h1>$inlines;</h1>|"
              "<div style='float:left;$box;'>$content;</div>|<div style='float:right;$box;'>$content;</div>|"
              "<hr$attributes;/>|<pre>$inlines;</pre>|<ul$attributes;>$item;$item;</ul>|<ol start='$count;'>$item;</ol>|"
              "<table$attributes;>$rows;</table>|<table$attributes;>$rows;$rows;</table>|"
              "<aside epub:type='footnote' id='n'>$content;</aside>"},
    {"item", "<li$attributes;>$content;</li>"},
    {"rows", "<tr>$cell;</tr>|<tr$attributes;>$cell;$cell;</tr>|<tr>$cell;$cell;$cell;</tr>|<thead>$rows;</thead>|"
             "<tbody$attributes;>$rows;$rows;</tbody>|<caption$attributes;>$content;</caption>|<col$attribute;/>"},
    {"cell", "<td$attributes;>$content;</td>|<td$attributes;>$content;</td>|<th colspan='$count;'>$content;</th>|"
             "<td rowspan='$count;'>$content;</td>"},
    {"count", "2|3|0|-1|1000|4294967295"},
    {"element", "$block;|$block;|$inline;"},
    {"wrapper", "div|div|span|p|a|li|td|ruby|rt"},
};
// clang-format on

}  // namespace

// Works from left to right: in "a $clear; b" the mark is at 2 and the end at 8, so the name is the
// 5 characters from 3 on. "a " is written, then perhaps "left", and " b" remains for the last
// append, which gives "a left b". The depth counts nesting and not length, so references side by
// side in one pattern share the same depth.
std::string MarkupGenerator::expand(std::string_view pattern, int depth) {
  std::string text;
  // The view is cut after each reference, so every search starts at the front of what is left and
  // mark is an offset into that. Replacements go straight to the output and are not searched again
  // here, as the recursive call has already resolved their references.
  for (std::size_t mark = pattern.find('$'); mark != std::string_view::npos; mark = pattern.find('$')) {
    // Each "$" has to open a reference that a ";" closes; the loop relies on this to find the name
    // and to move forward.
    const std::size_t end = pattern.find(';', mark);
    const Rule* rule = std::ranges::find(kGrammar, pattern.substr(mark + 1, end - mark - 1), &Rule::name);
    // Has to come before rule is used, because a failed search yields the end of the table, which
    // must not be dereferenced. Names are looked up only when their pattern is drawn, so a
    // misspelt one in a rare alternative can stay unnoticed for many runs.
    invariant(rule != std::end(kGrammar), "the grammar has the rules that it names");
    const std::vector<std::string_view> alternatives = split(rule->alternatives, '|');
    text += pattern.substr(0, mark);
    // Depths 0 to 8 choose at random; from 9 on index 0 is taken and no random number is used up.
    // At that point "$block;" becomes a paragraph whose "$inlines;" leads through "$text;" and
    // "$word;" to "the", so open elements are still closed properly. A rule needs at least one
    // alternative, since below takes a remainder by their number.
    text += expand(alternatives[depth < kMaxDepth ? below(alternatives.size()) : 0], depth + 1);
    // Drops only the ";" that closes the reference. In "$declaration;;$declaration;" the second
    // one stays in the pattern and is copied as text, which separates the two declarations, as in
    // "float:left;clear:both".
    pattern.remove_prefix(end + 1);
  }
  // A pattern without references comes back unchanged, which is where the recursion ends.
  return text.append(pattern);
}

}  // namespace vesk::fuzz

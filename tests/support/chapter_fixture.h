// Chapters for tests, taken the whole way from XHTML and CSS through styling to their formatting trees.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "layout/bridge/build_tree.h"
#include "publication/loaded_document.h"
#include "style/chapter/publication_styler.h"

namespace vesk::testing {

// The chapter whose body holds `body`, under the built-in sheet and `css`, for a page of 400 by 600 px. It stands at
// the root of its publication, and the only image of known size is "pic.png", 40 by 20 px.
publication::EpubResult<layout::ChapterFormattingTree> try_build_chapter(std::string_view body,
                                                                         std::string_view css = {});

// The same; throws when the chapter cannot be built.
layout::ChapterFormattingTree build_chapter(std::string_view body, std::string_view css = {});

// A chapter of an opened book, for the same page, with its images measured. Throws when it cannot be built.
layout::ChapterFormattingTree build_chapter(publication::LoadedEpubDocument& book, style::PublicationStyler& styler,
                                            std::size_t position);

// The node of the block with that `id`. Throws when there is none.
layout::FormattingNodeId node_with_id(const layout::ChapterFormattingTree& chapter, std::string_view id);

// The body's children on one line.
//
//   div(a b)  a container     p[a b]  a flow           ['a'], (a)  anonymous ones      td*2(a)  a spanning cell
//   li<1.>    a list marker   hr      a rule           'a'         text                'a'^'b'  ruby
//   {[a]}     inline-block    _       an empty box     <a.png 40x20>  an image
//   'a'@-4    lowered 4 px    'a'->x  a link to x      p->x[a]     a block that is a link
//   ('a' 'b')  an element whose padding, borders or margins take room before 'a' and after 'b'
//   'a'^'b'/3 ruby whose base is 'a' and the two items after it
std::string dump_tree(const layout::ChapterFormattingTree& chapter);

}  // namespace vesk::testing

/*
 * Draws a story card as a PNG picture: a headword with its reading, tags, definition and passage
 * on a framed card. The same drawing steps run twice over one painter, first only moving its pen
 * to learn the content's height, then putting ink on the page once the card is sized and placed.
 * Both runs use the same fixed coordinates, and a cairo translation carries the second to its real
 * place. The search for the word in the passage also serves callers outside, so it returns plain
 * byte offsets.
 */
#include "resources/shares/story_image.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace korvel::service {

namespace {

// Turns a C release function into a deleter without state. The call takes any pointer type, since
// g_object_unref, for one, serves several of the types below.
template <auto release>
struct releaser {
  template <typename T>
  void operator()(T* p) const {
    release(p);
  }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, releaser<cairo_surface_destroy>>;
using cairo_ptr = std::unique_ptr<cairo_t, releaser<cairo_destroy>>;
using font_map_ptr = std::unique_ptr<PangoFontMap, releaser<g_object_unref>>;
using context_ptr = std::unique_ptr<PangoContext, releaser<g_object_unref>>;
using layout_ptr = std::unique_ptr<PangoLayout, releaser<g_object_unref>>;
using attr_list_ptr = std::unique_ptr<PangoAttrList, releaser<pango_attr_list_unref>>;
using font_desc_ptr = std::unique_ptr<PangoFontDescription, releaser<pango_font_description_free>>;
using fc_config_ptr = std::unique_ptr<FcConfig, releaser<FcConfigDestroy>>;
using gchar_ptr = std::unique_ptr<gchar, releaser<g_free>>;

struct rgb {
  double r, g, b;
};
// The program's light scheme.
constexpr rgb paper{0xEE / 255.0, 0xE8 / 255.0, 0xCE / 255.0};
constexpr rgb card_paper{0xF7 / 255.0, 0xF3 / 255.0, 0xE2 / 255.0};
constexpr rgb ink{0x1A / 255.0, 0x1A / 255.0, 0x1A / 255.0};
constexpr rgb danger{0x92 / 255.0, 0x34 / 255.0, 0x30 / 255.0};

// The program's face is a typewriter's; fontconfig falls back per character for scripts it lacks.
constexpr const char* family = "Liberation Mono, Noto Sans Mono, Noto Sans CJK JP, monospace";

constexpr int card_left = 72;
constexpr int card_top = 232;
constexpr int card_right = story_width - 72;
// The lowest edge a card may have before it is moved into place; the room for the passage is
// reckoned from it.
constexpr int card_bottom = story_height - 232;
constexpr int padding = 64;
// The text width, with the margins and the padding taken off both sides: story_width - 144 - 128.
constexpr int inner_width = card_right - card_left - 2 * padding;

void set_colour(cairo_t* cr, rgb colour, double alpha = 1) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

// Without a list the fonts come from the system's fontconfig setup. With one, a new and empty
// configuration gets just those files, so the result does not depend on the fonts installed; a
// file that cannot be added throws.
font_map_ptr font_map_for(const std::optional<std::vector<std::string>>& only_fonts) {
  font_map_ptr map(pango_cairo_font_map_new());
  if (!only_fonts) return map;
  fc_config_ptr config(FcConfigCreate());
  for (const auto& file : *only_fonts) {
    if (!FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()))) {
      throw std::runtime_error("cannot read the font " + file);
    }
  }
  // The font map takes its own reference.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map.get()), config.get());
  return map;
}

// Lays out and draws text down the card from a pen that holds the top of the next item. It borrows
// the cairo context, which must outlive it.
class story_painter {
 public:
  story_painter(cairo_t* cr, PangoFontMap* fonts, const std::string& language)
      : m_cr(cr), m_context(pango_font_map_create_context(fonts)) {
    pango_cairo_update_context(cr, m_context.get());
    // The language lets Pango choose fonts and letter shapes that suit it, as for Han characters
    // shared by Chinese and Japanese.
    if (!language.empty())
      pango_context_set_language(m_context.get(), pango_language_from_string(language.c_str()));
    // Ask for exact outlines at these sizes, so nothing is snapped to a pixel grid of hints.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Pango keeps a copy, so the options can be destroyed at once.
    pango_cairo_context_set_font_options(m_context.get(), options);
    cairo_font_options_destroy(options);
  }

  struct text_style {
    double size = 40;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    rgb colour = ink;
    double alpha = 1;
    int max_lines = 0;  // 0: as many as it takes
    double letter_spacing = 0;
    double line_spacing = 1.2;
  };

  // Builds a layout as wide as the card's text area without drawing it or moving the pen, so that
  // a size can be tried and dropped.
  layout_ptr layout(const std::string& text, const text_style& style, PangoAttrList* extra = nullptr) {
    layout_ptr layout(pango_layout_new(m_context.get()));
    font_desc_ptr font(pango_font_description_from_string(family));
    // An absolute size is in device units, here pixels, and so does not change with the font map's
    // resolution as points would.
    pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
    pango_font_description_set_weight(font.get(), style.weight);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    pango_layout_set_width(layout.get(), inner_width * PANGO_SCALE);
    // Lines break between words where they can, and inside a word only when it is too long for a
    // line.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_line_spacing(layout.get(), float(style.line_spacing));
    if (style.max_lines > 0) {
      // A negative height means a number of lines per paragraph, and Pango heeds it only when
      // ellipsizing is on, so the two calls belong together.
      pango_layout_set_height(layout.get(), -style.max_lines);
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    // Works on a copy, so the letter spacing does not end up in the caller's list.
    attr_list_ptr attrs(extra ? pango_attr_list_copy(extra) : pango_attr_list_new());
    if (style.letter_spacing != 0) {
      // The list takes ownership of the attribute, which covers the whole text unless given a
      // range.
      pango_attr_list_insert(attrs.get(),
                             pango_attr_letter_spacing_new(int(style.letter_spacing * PANGO_SCALE)));
    }
    pango_layout_set_attributes(layout.get(), attrs.get());
    return layout;
  }

  // Draws the text at the pen and moves the pen below it; gives the drawn height.
  double draw(const std::string& text, const text_style& style, PangoAttrList* extra = nullptr) {
    auto drawn = layout(text, style, extra);
    return draw(drawn.get(), style);
  }

  double draw(PangoLayout* layout, const text_style& style) {
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    if (m_drawing) {
      // Counted only when drawing, or the measuring run would count each missing glyph twice.
      m_unknown += pango_layout_get_unknown_glyphs_count(layout);
      set_colour(m_cr, style.colour, style.alpha);
      cairo_move_to(m_cr, card_left + padding, m_pen);
      pango_cairo_show_layout(m_cr, layout);
    }
    // Moves in both modes; the measured height is right only because of this.
    m_pen += height;
    return height;
  }

  // A filled bar at the pen, `width` wide and `height` high; the pen stays.
  void bar(double width, double height, rgb colour, double alpha = 1) {
    if (!m_drawing) return;
    set_colour(m_cr, colour, alpha);
    cairo_rectangle(m_cr, card_left + padding, m_pen, width, height);
    cairo_fill(m_cr);
  }

  // Measuring runs the same steps without drawing, to learn how tall the card's content is.
  void set_drawing(bool drawing) { m_drawing = drawing; }

  // The word as large as fits on one line, between 150 and 64 px; longer words wrap at 64.
  double draw_headword(const std::string& word) {
    text_style style{.size = 150, .weight = PANGO_WEIGHT_HEAVY, .line_spacing = 1.05};
    // Tries 150, 144 and so on down to 66, and takes 60 however many lines it fills. An empty word
    // counts as one line and stays at 150.
    for (;; style.size -= 6) {
      auto candidate = layout(word, style);
      if (style.size <= 64 || pango_layout_get_line_count(candidate.get()) == 1) {
        return draw(candidate.get(), style);
      }
    }
  }

  void skip(double pixels) { m_pen += pixels; }
  double pen() const { return m_pen; }
  void move_to(double y) { m_pen = y; }
  int unknown_glyphs() const { return m_unknown; }

 private:
  cairo_t* m_cr;
  context_ptr m_context;
  double m_pen = 0;
  int m_unknown = 0;
  bool m_drawing = true;
};

void draw_card_frame(cairo_t* cr, double top, double bottom) {
  // A hard shadow straight down, then the card with a thin ink border.
  set_colour(cr, ink, 0.9);
  // The shadow lies 14 px lower and is drawn first, so the card covers all of it but the strip at
  // the bottom.
  cairo_rectangle(cr, card_left, top + 14, card_right - card_left, bottom - top);
  cairo_fill(cr);
  set_colour(cr, card_paper);
  cairo_rectangle(cr, card_left, top, card_right - card_left, bottom - top);
  // Keeps the rectangle as the current path, which the stroke below needs for the border.
  cairo_fill_preserve(cr);
  set_colour(cr, ink);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Upper case by Unicode rules, so accented and Cyrillic letters change too; the text can grow, as
// "ß" becomes "SS".
std::string upper(const std::string& text) {
  gchar_ptr upper(g_utf8_strup(text.c_str(), -1));
  return upper.get();
}

// Cairo hands over the PNG in pieces, so each is added to the end of the string behind `closure`.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

namespace {

// Combining marks count as part of a word, so an accent written as its own character does not end
// it.
bool is_word_char(const char* at) {
  auto c = g_utf8_get_char(at);
  return g_unichar_isalnum(c) || g_unichar_ismark(c);
}

// The end of `count` characters from `at`, or nothing when the text ends first.
const char* after_chars(const char* at, const char* end, glong count) {
  for (; count > 0 && at < end; --count) at = g_utf8_next_char(at);
  return count == 0 ? at : nullptr;
}

// Both sides must be case-folded the same way. Folding can change the length ("ß" gives "ss"), so
// callers measure the stretch in unfolded characters.
bool same_folded(const char* at, const char* stop, const gchar* folded_word) {
  gchar_ptr folded(g_utf8_casefold(at, stop - at));
  return g_strcmp0(folded.get(), folded_word) == 0;
}

}  // namespace

// Gives the byte offset and byte length of the first match, or nothing. The word as written is
// sought first, anywhere in the text, and its stem only after that. For "река" in "две реки" the
// first search fails, the stem "рек" matches at byte 7, and the whole of "реки" gives {7, 8}.
std::optional<std::pair<std::size_t, std::size_t>> find_in_passage(const std::string& passage,
                                                                   const std::string& word) {
  // The GLib calls below step through the text on the strength of its being valid UTF-8, and an
  // empty word would match at once with no length.
  if (word.empty() || !g_utf8_validate(passage.c_str(), gssize(passage.size()), nullptr) ||
      !g_utf8_validate(word.c_str(), gssize(word.size()), nullptr)) {
    return std::nullopt;
  }
  const char* text = passage.c_str();
  const char* end = text + passage.size();
  auto found = [&](const char* at, const char* stop) {
    return std::pair{std::size_t(at - text), std::size_t(stop - at)};
  };
  auto chars = g_utf8_strlen(word.c_str(), gssize(word.size()));
  gchar_ptr wanted(g_utf8_casefold(word.c_str(), gssize(word.size())));
  for (const char* at = text; at < end; at = g_utf8_next_char(at)) {
    const char* stop = after_chars(at, end, chars);
    // Fewer characters are left than the word has, so no later start can fit either.
    if (!stop) break;
    if (same_folded(at, stop, wanted.get())) return found(at, stop);
  }
  // An inflected form ("реки" of "река", "walked" of "walk"): a word of the passage that begins
  // with the word less its last two characters (at least three), marked whole.
  if (chars < 4) return std::nullopt;
  // Four or five characters leave a stem of 3, six leave 4. The check above ensures that the stem
  // is shorter than the word, so its end is always found.
  auto stem_chars = std::max<glong>(3, chars - 2);
  const char* stem_end = after_chars(word.c_str(), word.c_str() + word.size(), stem_chars);
  gchar_ptr stem(g_utf8_casefold(word.c_str(), stem_end - word.c_str()));
  for (const char* at = text; at < end; at = g_utf8_next_char(at)) {
    // Starts only at the beginning of a word; the test against `text` keeps the look back from
    // leaving the string.
    if (at > text && is_word_char(g_utf8_prev_char(at))) continue;
    const char* stop = after_chars(at, end, stem_chars);
    if (!stop) break;
    if (!same_folded(at, stop, stem.get())) continue;
    while (stop < end && is_word_char(stop)) stop = g_utf8_next_char(stop);
    return found(at, stop);
  }
  return std::nullopt;
}

namespace {

// The card's content from the pen down, at the card's highest place; gives where it ends.
double draw_content(story_painter& painter, const story_card& card) {
  using style = story_painter::text_style;
  // Sets the pen itself, so each run starts from the same place whatever was drawn before.
  painter.move_to(card_top + padding);
  if (!card.article.empty()) {
    painter.draw(card.article, style{.size = 48, .weight = PANGO_WEIGHT_BOLD, .alpha = 0.55});
  }
  painter.draw_headword(card.word);
  if (!card.reading.empty()) {
    painter.skip(8);
    painter.draw(card.reading, style{.size = 44, .alpha = 0.65, .max_lines = 2});
  }
  // The red bar under the reading, as long as the reading (the word's header in the program).
  painter.skip(20);
  auto reading_chars = g_utf8_strlen(card.reading.c_str(), -1);
  // 14 px for each character: 10 give 140, while 3 would give 42 and are raised to 48, as is an
  // empty reading. A long reading stops at the text width.
  painter.bar(std::clamp(14.0 * double(reading_chars), 48.0, double(inner_width)), 8, danger);
  // The bar leaves the pen where it was, so its 8 px of height are added here with the gap.
  painter.skip(8 + 36);

  std::string tags;
  for (const auto& tag : {card.part_of_speech, card.level}) {
    if (!tag.empty()) tags += (tags.empty() ? "" : " · ") + upper(tag);
  }
  if (!tags.empty()) {
    painter.draw(tags, style{.size = 30, .weight = PANGO_WEIGHT_BOLD, .alpha = 0.55, .letter_spacing = 3});
    painter.skip(28);
  }
  if (!card.definition.empty()) {
    painter.draw(card.definition, style{.size = 44, .max_lines = 6, .line_spacing = 1.25});
    painter.skip(48);
  }
  if (!card.passage.empty()) {
    // A hairline, then the passage in quotes with the word in bold red.
    painter.bar(inner_width, 2, ink, 0.25);
    painter.skip(36);
    const std::string open_quote = "\u201C";
    attr_list_ptr marks(pango_attr_list_new());
    if (auto found = find_in_passage(card.passage, card.word)) {
      // Pango counts attribute ranges in bytes, and the opening quote put before the passage takes
      // 3 in UTF-8: a word found at byte 7 is marked from 10.
      auto start = guint(found->first + open_quote.size());
      auto* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      auto* colour = pango_attr_foreground_new(guint16(danger.r * 65535), guint16(danger.g * 65535),
                                               guint16(danger.b * 65535));
      for (auto* mark : {weight, colour}) {
        mark->start_index = start;
        mark->end_index = start + guint(found->second);
        // The list now owns the mark, so it is not freed here.
        pango_attr_list_insert(marks.get(), mark);
      }
    }
    double room = card_bottom - padding - painter.pen();
    // A line takes about 36 * 1.3 = 46.8 px, so 300 px of room give 6 lines. At least one is
    // shown, even when the content above has used up the room.
    int lines = std::max(1, int(room / (36 * 1.3)));
    painter.draw(open_quote + card.passage + "\u201D",
                 style{.size = 36, .alpha = 0.85, .max_lines = lines, .line_spacing = 1.3}, marks.get());
  }
  return painter.pen();
}

}  // namespace

// Paints the paper, measures the content, places and frames the card, then draws the name and the
// content. The order matters: the frame needs the measured height and must lie under the text.
story_image render_story_image(const story_card& card,
                               const std::optional<std::vector<std::string>>& only_fonts) {
  surface_ptr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, story_width, story_height));
  cairo_ptr cr(cairo_create(surface.get()));
  auto fonts = font_map_for(only_fonts);
  set_colour(cr.get(), paper);
  cairo_paint(cr.get());
  story_painter painter(cr.get(), fonts.get(), card.language);

  // The card fits its content (at least a square's worth) and stands in the middle, a little low
  // to leave room for the name above it.
  painter.set_drawing(false);
  // The pen ends at a position, so the starting position is taken off to get a height.
  double content = draw_content(painter, card) - (card_top + padding);
  // Content of 600 px makes 728 with padding and is raised to 880; 1000 makes 1128 and stays.
  // std::clamp needs its upper bound, story_height - 464, to be no less than 880.
  double height = std::clamp(content + 2 * padding, 880.0, double(card_bottom - card_top));
  // Rounded so that the card's edges fall on whole pixels. A card of the greatest height gets its
  // top at 272, 40 px below card_top.
  double top = std::round((story_height - height) / 2 + 40);
  // Shifts all that is drawn from here on, so the second run keeps the coordinates of the first
  // and finds the same room for the passage.
  cairo_translate(cr.get(), 0, top - card_top);
  draw_card_frame(cr.get(), card_top, card_top + height);
  painter.set_drawing(true);
  using style = story_painter::text_style;
  // Also shifted, so the name stays 120 px above the card's top however tall the card is.
  painter.move_to(card_top - 120);
  painter.draw("KORVEL", style{.size = 40, .weight = PANGO_WEIGHT_BOLD, .alpha = 0.7, .letter_spacing = 12});
  draw_content(painter, card);

  cairo_surface_flush(surface.get());
  story_image image;
  // Tells the caller how many characters no font could show, those of the name above the card
  // included.
  image.unknown_glyphs = painter.unknown_glyphs();
  // A surface that could not be created carries its error status to this call, so that failure
  // throws here too.
  if (cairo_surface_write_to_png_stream(surface.get(), append_png, &image.png) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("the story image could not be written as PNG");
  }
  return image;
}

}  // namespace korvel::service

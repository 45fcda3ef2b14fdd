#include "platform/interface/TextEngine.h"

#include "platform/interface/Font.h"
#include "platform/interface/TextCache.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Shaped lines are large, widths a few bytes: the labels of a few windows and every cell a
// screen shows keep their shaped form, the runs of several screens of wrapped cells their
// widths.
constexpr size_t kShapedTexts = 2048;
constexpr size_t kWidths = 1 << 16;

// Pango for the whole process. Every use of pango goes through the engine's one lock, so
// one font map serves every thread: a window's thread measures with the fonts the others
// have loaded already, and a width measured in one thread is the width drawn in another.
struct Engine
{
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    TextCache cache{kShapedTexts, kWidths};

    Engine()
    {
        // Grey antialiasing, light hinting of the outlines, and glyphs placed on whole
        // pixels: the image surfaces draw each glyph at a whole pixel, so placing them
        // there ourselves keeps letters evenly spaced, and what is measured is what is
        // drawn.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, TRUE);
    }
};

// Made on first use and never destroyed: window threads may still draw while the
// process exits. Call with the lock held.
Engine& TheEngine()
{
    static Engine* engine = new Engine;
    return *engine;
}

float FromPango(int units)
{
    return float(units) / float(PANGO_SCALE);
}

} // namespace

namespace TextEngine {

std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

PangoContext* Context()
{
    std::lock_guard guard(Lock());
    return TheEngine().context;
}

PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length)
{
    std::lock_guard guard(Lock());
    PangoLayout* layout = pango_layout_new(Context());
    PangoFontDescription* description = font.PangoDescription();
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // A length that ends inside a character, or bytes that are no UTF-8 at all, keep
    // only the whole characters before them.
    const gchar* end = text;
    g_utf8_validate(text, length, &end);
    pango_layout_set_text(layout, text, int(end - text));
    return layout;
}

const ShapedText& Shaped(const BFont& font, const char* text, int32 length)
{
    std::lock_guard guard(Lock());
    Engine& engine = TheEngine();
    return engine.cache.Shaped(engine.context, font, text, length);
}

float Width(const BFont& font, const char* text, int32 length)
{
    std::lock_guard guard(Lock());
    Engine& engine = TheEngine();
    return FromPango(engine.cache.Width(engine.context, font, text, length));
}

bool IsRightToLeft(const BFont& font, const char* text, int32 length)
{
    std::lock_guard guard(Lock());
    return Shaped(font, text, length).IsRightToLeft();
}

Metrics MetricsOf(const BFont& font)
{
    std::lock_guard guard(Lock());
    Engine& engine = TheEngine();
    return engine.cache.Metrics(engine.context, font);
}

const std::vector<std::string>& Families()
{
    std::lock_guard guard(Lock());
    static std::once_flag once;
    static std::vector<std::string> names;
    std::call_once(once, [] {
        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(pango_context_get_font_map(Context()), &families, &count);
        for (int i = 0; i < count; i++) {
            // Generic names ("Sans", "Monospace") are aliases with no faces of their own.
            std::string name = pango_font_family_get_name(families[i]);
            if (!FacesOf(name).empty())
                names.push_back(name);
        }
        g_free(families);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    });
    return names;
}

std::vector<Face> FacesOf(const std::string& family)
{
    std::lock_guard guard(Lock());
    std::vector<Face> result;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(Context()), &families, &count);
    for (int i = 0; i < count && result.empty(); i++) {
        if (family != pango_font_family_get_name(families[i]))
            continue;
        PangoFontFace** faces = nullptr;
        int faceCount = 0;
        pango_font_family_list_faces(families[i], &faces, &faceCount);
        for (int f = 0; f < faceCount; f++) {
            if (pango_font_face_is_synthesized(faces[f]))
                continue;
            PangoFontDescription* description = pango_font_face_describe(faces[f]);
            result.push_back({pango_font_face_get_face_name(faces[f]),
                              pango_font_description_get_weight(description),
                              pango_font_description_get_style(description),
                              pango_font_description_get_stretch(description)});
            pango_font_description_free(description);
        }
        g_free(faces);
    }
    g_free(families);
    std::sort(result.begin(), result.end(),
              [](const Face& a, const Face& b) { return a.name < b.name; });
    return result;
}

std::string ResolveFamily(const char* generic)
{
    std::lock_guard guard(Lock());
    PangoFontDescription* description = pango_font_description_from_string(generic);
    pango_font_description_set_absolute_size(description, 10 * PANGO_SCALE);
    PangoFont* font =
        pango_font_map_load_font(pango_context_get_font_map(Context()), Context(), description);
    pango_font_description_free(description);
    if (font == nullptr)
        return generic;
    PangoFontDescription* loaded = pango_font_describe(font);
    std::string family = pango_font_description_get_family(loaded);
    pango_font_description_free(loaded);
    g_object_unref(font);
    return family;
}

} // namespace TextEngine

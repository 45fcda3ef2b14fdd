#pragma once

#include "platform/kernel/Types.h"

#include <pango/pangocairo.h>

#include <mutex>
#include <string>
#include <vector>

class BFont;
class ShapedText;

// Pango for the interface kit. Pango's objects must stay in the thread that made them, so
// each thread gets its own font map and context, all with the same font options, so that
// a width measured in one thread is the width drawn in another. Fontconfig and cairo's
// font caches behind them are shared by all threads, so every use of pango goes through
// one lock: the functions here take it themselves; hold Lock() around any other pango
// call (drawing a layout, reading it, releasing it).
namespace TextEngine {

std::recursive_mutex& Lock();

// The calling thread's context.
PangoContext* Context();

// A new layout of the text in the font, on one line; the caller unrefs it.
PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length);

// The text shaped for one line, owned by the calling thread's cache of recent texts:
// valid, with the lock held, until the next call in this thread.
const ShapedText& Shaped(const BFont& font, const char* text, int32 length);

// The logical width of the text in pixels.
float Width(const BFont& font, const char* text, int32 length);

struct Metrics {
    float ascent;
    float descent;
    float leading;
};
Metrics MetricsOf(const BFont& font);

// Family names sorted bytewise; the same list in every thread.
const std::vector<std::string>& Families();

struct Face {
    std::string name;
    PangoWeight weight;
    PangoStyle style;
    PangoStretch stretch;
};
// The faces of a family; empty for an unknown family.
std::vector<Face> FacesOf(const std::string& family);

// The family that fontconfig picks for a generic name such as "sans-serif".
std::string ResolveFamily(const char* generic);

} // namespace TextEngine

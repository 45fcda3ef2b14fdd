#pragma once

#include "platform/interface/TextCache.h"
#include "platform/kernel/Types.h"

#include <pango/pangocairo.h>

#include <mutex>
#include <string>
#include <vector>

class BFont;
class ShapedText;

// Pango for the interface kit: one font map and context for the process, and one cache of
// what has been shaped and measured (TextCache). Pango is not safe to use from two
// threads at once, so every use of it goes through one lock: the functions here take it
// themselves; hold Lock() around any other pango call (drawing a layout, reading it,
// releasing it).
namespace TextEngine {

std::recursive_mutex& Lock();

// The process's context; use it with the lock held.
PangoContext* Context();

// A new layout of the text in the font, on one line; the caller unrefs it.
PangoLayout* MakeLayout(const BFont& font, const char* text, int32 length);

// The text shaped for one line, owned by the cache of recent texts: valid while the
// caller holds the lock, until its next call.
const ShapedText& Shaped(const BFont& font, const char* text, int32 length);

// The logical width of the text in pixels.
float Width(const BFont& font, const char* text, int32 length);

// Whether the text reads from right to left (its first strong character does).
bool IsRightToLeft(const BFont& font, const char* text, int32 length);

using Metrics = TextMetrics;
Metrics MetricsOf(const BFont& font);

// Family names sorted bytewise; the same list in every thread.
const std::vector<std::string>& Families();

struct Face
{
    std::string name;
    PangoWeight weight;
    PangoStyle style;
    PangoStretch stretch;
};
// The faces of a family; empty for an unknown family.
std::vector<Face> FacesOf(const std::string& family);

// The family that fontconfig picks for a list of families, the first it has, or a
// generic name such as "sans-serif".
std::string ResolveFamily(const char* generic);

} // namespace TextEngine

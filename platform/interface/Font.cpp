/*
 * Describes a font by family, weight, slant, stretch and size, and asks TextEngine and pango for
 * what depends on the installed fonts. A font with no family set stands for its role, and Family
 * and Style look up the names when called. SetFamilyAndStyle fixes a family and takes over the
 * chosen face's attributes, which PangoDescription and the comparison then use. The free functions
 * list families and styles by index.
 */
#include "platform/interface/Font.h"

#include "platform/interface/TextEngine.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Constructing these only stores a role and numbers, so no font lookup runs during static
// initialisation.
const BFont sPlainFont(BFont::Role::Plain, PANGO_WEIGHT_NORMAL, 10);
const BFont sBoldFont(BFont::Role::Bold, PANGO_WEIGHT_BOLD, 12);
const BFont sFixedFont(BFont::Role::Fixed, PANGO_WEIGHT_NORMAL, 10);

const std::string& RoleFamily(BFont::Role role)
{
    // The first caller resolves both families while other threads wait; afterwards the strings
    // stay unchanged, so the references handed out stay good.
    static std::once_flag once;
    static std::string sans;
    static std::string mono;
    // The interface's own families are the ones the project installs, where present, so
    // every window keeps its layout whatever fonts a machine adds for other scripts;
    // those serve through fontconfig's fallback.
    std::call_once(once, [] {
        sans = TextEngine::ResolveFamily("DejaVu Sans,sans-serif");
        mono = TextEngine::ResolveFamily("DejaVu Sans Mono,monospace");
    });
    return role == BFont::Role::Fixed ? mono : sans;
}

// The face of the family nearest to a weight, slant and stretch; -1 when it has none.
int NearestFace(const std::vector<TextEngine::Face>& faces, int weight, int slant, int stretch)
{
    int best = -1;
    int bestScore = std::numeric_limits<int>::max();
    for (size_t i = 0; i < faces.size(); i++) {
        // Slant outweighs weight: for an upright 700, an upright 400 scores 300 and an italic 700
        // scores 2 × 1000, so the upright face wins. The first of equal scores is kept.
        int score = std::abs(int(faces[i].weight) - weight) +
                    1000 * std::abs(int(faces[i].style) - slant) +
                    100 * std::abs(int(faces[i].stretch) - stretch);
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

void CopyName(const std::string& name, char* target, size_t capacity)
{
    // One byte is held back for the zero, so a font_family of 64 bytes takes at most 63 of the
    // name.
    size_t length = std::min(name.size(), capacity - 1);
    std::memcpy(target, name.data(), length);
    target[length] = '\0';
}

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() = default;

BFont::BFont(const BFont* font)
{
    // A null font leaves the defaults, which match be_plain_font.
    if (font != nullptr)
        *this = *font;
}

BFont::BFont(Role role, int weight, float size) : fRole(role), fWeight(weight), fSize(size) {}

std::string BFont::Family() const
{
    return fFamily.empty() ? RoleFamily(fRole) : fFamily;
}

std::string BFont::Style() const
{
    if (!fStyle.empty())
        return fStyle;
    // With no stored style the name comes from the face nearest to the font's attributes; a family
    // without faces gives an empty name.
    std::vector<TextEngine::Face> faces = TextEngine::FacesOf(Family());
    int face = NearestFace(faces, fWeight, fSlant, fStretch);
    return face < 0 ? std::string() : faces[size_t(face)].name;
}

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
    std::string newFamily = family != nullptr ? std::string(family) : Family();
    std::vector<TextEngine::Face> faces = TextEngine::FacesOf(newFamily);
    // The one failing return comes before any field is written, which is what leaves the font as
    // it was.
    if (faces.empty())
        return B_NAME_NOT_FOUND;
    int face = -1;
    if (style != nullptr) {
        for (size_t i = 0; i < faces.size(); i++)
            if (faces[i].name == style)
                face = int(i);
    }
    // faces is not empty here, so NearestFace finds one and the index below is valid.
    if (face < 0)
        face = NearestFace(faces, fWeight, fSlant, fStretch);
    const TextEngine::Face& chosen = faces[size_t(face)];
    fFamily = newFamily;
    fStyle = chosen.name;
    // The face's own numbers replace the old ones, so a later change of family looks for a match
    // to this face.
    fWeight = chosen.weight;
    fSlant = chosen.style;
    fStretch = chosen.stretch;
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
    if (family != nullptr)
        CopyName(Family(), *family, sizeof(font_family));
    if (style != nullptr)
        CopyName(Style(), *style, sizeof(font_style));
}

void BFont::SetSize(float size)
{
    // Zero, negative, infinite and NaN sizes are ignored and the old size stays.
    if (size > 0 && std::isfinite(size))
        fSize = size;
}

void BFont::GetHeight(font_height* height) const
{
    TextEngine::Metrics metrics = TextEngine::MetricsOf(*this);
    height->ascent = metrics.ascent;
    height->descent = metrics.descent;
    height->leading = metrics.leading;
}

float BFont::StringWidth(const char* string) const
{
    if (string == nullptr)
        return 0;
    return StringWidth(string, int32(std::strlen(string)));
}

float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    return TextEngine::Width(*this, string, length);
}

bool BFont::operator==(const BFont& other) const
{
    // Families are compared as resolved, so a role's font can equal one that names the same family
    // outright. Weight, slant and stretch stand in for the style name, which is not compared.
    return fSize == other.fSize && fWeight == other.fWeight && fSlant == other.fSlant &&
           fStretch == other.fStretch && Family() == other.Family();
}

PangoFontDescription* BFont::PangoDescription() const
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, Family().c_str());
    pango_font_description_set_weight(description, PangoWeight(fWeight));
    pango_font_description_set_style(description, PangoStyle(fSlant));
    pango_font_description_set_stretch(description, PangoStretch(fStretch));
    // An absolute size is in device units times PANGO_SCALE (1024), so size 10 becomes 10240 and
    // no resolution is applied as it would be to points.
    pango_font_description_set_absolute_size(description, double(fSize) * PANGO_SCALE);
    return description;
}

int32 count_font_families()
{
    return int32(TextEngine::Families().size());
}

status_t get_font_family(int32 index, font_family* name, uint32* flags)
{
    const std::vector<std::string>& families = TextEngine::Families();
    if (index < 0 || size_t(index) >= families.size() || name == nullptr)
        return B_BAD_VALUE;
    CopyName(families[size_t(index)], *name, sizeof(font_family));
    if (flags != nullptr) {
        *flags = 0;
        // The lock is held while TextEngine's pango context is in use.
        std::lock_guard guard(TextEngine::Lock());
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(pango_context_get_font_map(TextEngine::Context()), &list,
                                     &count);
        for (int i = 0; i < count; i++) {
            if (families[size_t(index)] == pango_font_family_get_name(list[i]) &&
                pango_font_family_is_monospace(list[i]))
                *flags |= B_IS_FIXED;
        }
        // The array is ours to free, but the families in it belong to pango.
        g_free(list);
    }
    return B_OK;
}

int32 count_font_styles(const font_family family)
{
    return family == nullptr ? 0 : int32(TextEngine::FacesOf(family).size());
}

status_t get_font_style(const font_family family, int32 index, font_style* style, uint32* flags)
{
    if (family == nullptr || style == nullptr)
        return B_BAD_VALUE;
    std::vector<TextEngine::Face> faces = TextEngine::FacesOf(family);
    if (index < 0 || size_t(index) >= faces.size())
        return B_BAD_VALUE;
    CopyName(faces[size_t(index)].name, *style, sizeof(font_style));
    // No flag is reported for a style; the variable is still set, so the caller reads a defined
    // value.
    if (flags != nullptr)
        *flags = 0;
    return B_OK;
}

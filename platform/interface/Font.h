#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"

#include <string>

// Fonts are the fontconfig families with their faces (styles); sizes are in pixels.

constexpr int32 B_FONT_FAMILY_LENGTH = 63;
constexpr int32 B_FONT_STYLE_LENGTH = 63;
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

struct font_height {
    float ascent;
    float descent;
    float leading;
};

// Which parts of a font SetFont takes over.
enum : uint32 {
    B_FONT_FAMILY_AND_STYLE = 0x0001,
    B_FONT_SIZE = 0x0002,
    B_FONT_SHEAR = 0x0004,
    B_FONT_ROTATION = 0x0008,
    B_FONT_SPACING = 0x0010,
    B_FONT_ENCODING = 0x0020,
    B_FONT_FACE = 0x0040,
    B_FONT_FLAGS = 0x0080,
    B_FONT_ALL = 0x00ff,
};

// Flags get_font_family reports.
enum : uint32 {
    B_IS_FIXED = 0x0001,
};

class BFont {
public:
    // A copy of be_plain_font.
    BFont();
    BFont(const BFont& font) = default;
    BFont(const BFont* font);
    BFont& operator=(const BFont& font) = default;

    // The family must exist (B_NAME_NOT_FOUND leaves the font as it was). A style the
    // family lacks, or none, gives the family's face nearest to the present weight and
    // slant, so that a family change keeps a bold font bold.
    status_t SetFamilyAndStyle(const font_family family, const font_style style);
    void GetFamilyAndStyle(font_family* family, font_style* style) const;

    void SetSize(float size);
    float Size() const { return fSize; }

    // Ascent and descent of the font; leading is the extra space pango puts between
    // lines, 0 for most fonts.
    void GetHeight(font_height* height) const;
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;

    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

    // A description for pango; the caller frees it.
    struct _PangoFontDescription* PangoDescription() const;

    // The system fonts: the family fontconfig picks for the role, looked up when first
    // needed so that starting a program does not wait for fontconfig.
    enum class Role { Plain, Bold, Fixed };
    BFont(Role role, int weight, float size);

private:
    // The family and face name, the system's choice where none was set.
    std::string Family() const;
    std::string Style() const;

    Role fRole = Role::Plain;
    std::string fFamily;
    std::string fStyle;
    int fWeight = 400;
    int fSlant = 0;
    int fStretch = 4;
    float fSize = 10;
};

// A sans family at size 10, its bold at 12, a monospaced family at 10.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
int32 count_font_styles(const font_family family);
status_t get_font_style(const font_family family, int32 index, font_style* style,
                        uint32* flags = nullptr);

#pragma once

#include <string>
#include <string_view>
#include <vector>

// The printf conversions of a text, as the code that formats it would take them: which
// argument each one reads and as what type, in the text's own order.
//
// A '%' that starts no valid conversion is a stray one. A space right after the '%' also
// makes it a stray: "50% off" is a percent sign in running text far more often than a
// conversion with the space flag.
class FormatConversions {
public:
    struct Conversion {
        std::string text;     // as written: "%s", "%1$08lx"
        int argument = 0;     // 1-based
        std::string type;     // what the argument is read as: "int", "long unsigned", ...
    };

    explicit FormatConversions(std::string_view text);

    const std::vector<Conversion>& Conversions() const { return fConversions; }
    // The argument types, first argument first; a '*' width or precision reads an int.
    const std::vector<std::string>& ArgumentTypes() const { return fArgumentTypes; }
    int Percents() const { return fPercents; }
    int Strays() const { return fStrays; }
    bool MixesNumbering() const { return fMixesNumbering; }
    // An argument number that is skipped or read as two different types.
    bool HasArgumentGap() const { return fArgumentGap; }
    bool IsFormat() const { return !fConversions.empty() || fPercents > 0; }
    // The conversions in text order, separated by spaces; "none" when there are none.
    std::string Describe() const;

private:
    void Read(std::string_view text);
    void NoteArgument(int argument, const std::string& type);

    std::vector<Conversion> fConversions;
    std::vector<std::string> fArgumentTypes;
    int fPercents = 0;
    int fStrays = 0;
    int fNext = 1;
    bool fNumbered = false;
    bool fUnnumbered = false;
    bool fMixesNumbering = false;
    bool fArgumentGap = false;
};

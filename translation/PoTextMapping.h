#pragma once

#include <string>
#include <string_view>

// How a dictionary's entry text stands in a PO file, and back, so that a text exported and
// imported again comes back byte for byte.
//
// Dictionaries store line breaks, tabs and carriage returns as the backslash sequences
// \n, \t and \r, which the lookup turns into the characters. In the PO file they are the
// characters themselves, which is what translators' tools show and check (gettext's
// msgfmt -c compares the line breaks at both ends). A doubled backslash stays doubled and
// every other byte stays as it is. A text that holds one of those characters raw cannot
// be told apart from its escaped form that way; it is written exactly as stored, and its
// message says so with an extracted comment.
class PoTextMapping {
public:
    // The comment ("#. ...") that marks a message whose texts are stored as written.
    static constexpr std::string_view kVerbatimComment = "lumora:verbatim";

    static bool NeedsVerbatim(std::string_view stored);
    // The PO value of a stored text that does not need to be verbatim.
    static std::string ToPo(std::string_view stored);
    // The stored text of a PO value that was not written verbatim.
    static std::string FromPo(std::string_view value);
};

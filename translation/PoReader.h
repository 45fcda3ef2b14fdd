#pragma once

#include "translation/PoCatalog.h"

#include <string>
#include <string_view>

// Reads the text of a PO file strictly: anything gettext's own tools would not take is
// refused with the line it stands on. Obsolete messages ("#~") and previous strings
// ("#|") are passed over; a UTF-8 byte order mark and CR LF line ends are accepted.
class PoReader {
public:
    bool Read(std::string_view text);

    const PoCatalog& Catalog() const { return fCatalog; }
    int ErrorLine() const { return fErrorLine; }
    const std::string& Error() const { return fError; }

private:
    enum class Keyword { None, Context, Id, IdPlural, String };

    bool Fail(int line, std::string message);
    bool ReadLine(std::string_view line, int number);
    bool ReadKeyword(std::string_view line, int number);
    bool ReadComment(std::string_view line);
    bool FinishMessage();
    // Reads the quoted string at the start of `text` into *value; the rest of the line may
    // hold only white space.
    bool ReadString(std::string_view text, int number, std::string* value);
    std::string* CurrentString();

    PoCatalog fCatalog;
    PoMessage fMessage;
    Keyword fLast = Keyword::None;
    bool fHasComments = false;
    int fErrorLine = 0;
    std::string fError;
};

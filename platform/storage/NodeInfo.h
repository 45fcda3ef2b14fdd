#pragma once

#include "platform/kernel/Types.h"

class BNode;

// The file type of a node, kept in its "BEOS:TYPE" attribute.
class BNodeInfo {
public:
    BNodeInfo() = default;
    explicit BNodeInfo(BNode* node);

    status_t SetTo(BNode* node);
    status_t InitCheck() const { return fStatus; }

    // Copies the type into a buffer of B_MIME_TYPE_LENGTH bytes as a terminated string,
    // whatever type code the attribute carries; a longer value is cut to fit.
    status_t GetType(char* type) const;
    // Stores the type with its terminator, as the string type code.
    status_t SetType(const char* type);

private:
    BNode* fNode = nullptr;
    status_t fStatus = -1;
};

#pragma once

#include "platform/interface/View.h"
#include "platform/kernel/FreeDeleter.h"

// The top-left corner of the editor window: the captions of the four bands of the column
// header beside it ("Filename:", "Language:", "ID:", "Author:"), each centred in its band,
// with a line between bands.
class LumoraLabelView : public BView
{
public:
    explicit LumoraLabelView(BRect frame);
    ~LumoraLabelView() override;

    void Draw(BRect update) override;

    // Each takes ownership of a text allocated with malloc (the lookups hand them out so)
    // and frees the caption held before; null clears it. No redraw: the caller
    // invalidates.
    void SetFilename(char* text);
    void SetLanguage(char* text);
    void SetID(char* text);
    void SetAuthor(char* text);
    // The captions held, null where none is set.
    const char* Filename() const { return fCaptions[0].get(); }
    const char* Language() const { return fCaptions[1].get(); }
    const char* ID() const { return fCaptions[2].get(); }
    const char* Author() const { return fCaptions[3].get(); }

private:
    // The file name, language, ID and author captions, in band order.
    MallocPtr<char> fCaptions[4];
};

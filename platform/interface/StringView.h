#pragma once

#include "platform/interface/View.h"

#include <string>

// One line of text drawn in the high colour and the view's font, on a baseline centred
// in the view's height.
class BStringView : public BView
{
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    ~BStringView() override;

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }

    void AttachedToWindow() override;
    void Draw(BRect update) override;

private:
    std::string fText;
    alignment fAlignment = B_ALIGN_LEFT;
};

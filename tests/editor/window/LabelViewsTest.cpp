/*
 * Checks small drawing views by the pixels they leave on a headless screen. For the label view,
 * LabelsDrawn() shows the real view and captures it, then ReferenceDrawn() replaces it in the same
 * window with a view painted by plain calls and captures the same rectangle, so the two must be
 * called in that order. The backdrop and the bitmap view are sampled at single points instead, and
 * the caption setters are tested without a window.
 */
#include "editor/window/BitmapView.h"
#include "editor/window/LumoraLabelView.h"
#include "client/VuBackdrop.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"
#include "tests/table/TableTestViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr rgb_color kBlack = {0, 0, 0, 255};
// Serves both as the colour expected of the label view and as the background of the reference, so
// a difference in background would show in every comparison.
constexpr rgb_color kLabelGrey = {200, 200, 200, 255};
constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};

// The label view frees its captions, so it has to be given heap copies and not string literals.
char* Copy(const char* text)
{
    return strdup(text);
}

// The editor's corner: 75 × 97 pixels, so each band is 24 high.
constexpr BRect kLabelFrame(0, 0, 74, 96);

// The captions where they belong, drawn with plain calls: centred (truncated) in the
// 74-unit width, baselines at k × 24 + L + 4 with L the plain font's whole line height,
// lines at 24, 48 and 72 under bands whose caption is set, and the bottom and right edges.
void PaintLabels(BView* view, const std::vector<const char*>& captions)
{
    font_height height;
    be_plain_font->GetHeight(&height);
    // The sum is truncated once. Truncating each part first could lose up to two more units and
    // move the baselines.
    const float line = std::trunc(height.ascent + height.descent + height.leading);
    view->SetHighColor(kBlack);
    for (int32 k = 0; k < 4; k++) {
        // A null caption leaves out both the text and the line under its band.
        if (captions[size_t(k)] == nullptr)
            continue;
        // A width of 49 gives 12.5 and so x = 12. A caption wider than 74 gives a negative x, for
        // example -13 for a width of 100, and begins outside the view.
        const float x = std::trunc((74 - view->StringWidth(captions[size_t(k)])) * 0.5f);
        // With a line height of 14, the third caption (k = 2) has its baseline at 48 + 14 + 4 =
        // 66.
        view->DrawString(captions[size_t(k)], BPoint(x, float(k) * 24 + line + 4));
        // The fourth band has no line of its own: 4 × 24 = 96 is the bottom edge, which is drawn
        // below whatever the captions are.
        if (k < 3)
            view->StrokeLine(BPoint(0, float(k + 1) * 24), BPoint(74, float(k + 1) * 24));
    }
    view->StrokeLine(BPoint(0, 96), BPoint(74, 96));
    view->StrokeLine(BPoint(74, 0), BPoint(74, 96));
}

// Holds the harness and the one window a test works in. Children are added between Open() and
// Show(), so the first drawing already includes them.
class LabelViewsTest : public testing::Test
{
protected:
    BWindow* Open(BRect frame)
    {
        fWindow = new BWindow(frame, "views", B_TITLED_WINDOW, 0);
        return fWindow;
    }
    void Show()
    {
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    // Takes exactly four captions, in band order: file name, language, ID, author. Null stands for
    // a missing one. The window is 100 × 120 pixels, so the whole label frame is inside it and can
    // be captured.
    std::vector<rgb_color> LabelsDrawn(const std::vector<const char*>& captions)
    {
        Open(BRect(30, 30, 129, 149));
        auto* labels = new LumoraLabelView(kLabelFrame);
        labels->SetFilename(captions[0] ? Copy(captions[0]) : nullptr);
        labels->SetLanguage(captions[1] ? Copy(captions[1]) : nullptr);
        labels->SetID(captions[2] ? Copy(captions[2]) : nullptr);
        labels->SetAuthor(captions[3] ? Copy(captions[3]) : nullptr);
        fWindow->AddChild(labels);
        Show();
        return Capture(fHarness, fWindow, kLabelFrame);
    }

    // Can be called repeatedly: each call removes the window's first child, whether the label view
    // or an earlier reference, and puts a new reference in its place.
    std::vector<rgb_color> ReferenceDrawn(const std::vector<const char*>& captions)
    {
        Change(fHarness, fWindow, [&] {
            // The label view, or the reference drawn before, makes way.
            BView* shown = fWindow->ChildAt(0);
            // The view must be out of the window before it is deleted, or the window would keep a
            // pointer to a dead child.
            shown->RemoveSelf();
            delete shown;
            auto* reference = new PaintedView(kLabelFrame, "reference");
            reference->SetViewColor(kLabelGrey);
            // The captions are captured by value, because the view stays in the window after this
            // function returns and may be painted again. Only the pointers are copied, so the
            // texts must outlive the view, as literals do.
            reference->paint = [captions](BView* view, BRect) { PaintLabels(view, captions); };
            fWindow->AddChild(reference);
        });
        return Capture(fHarness, fWindow, kLabelFrame);
    }

    rgb_color At(int32 x, int32 y) { return fHarness.ColorAt(fWindow, x, y); }

    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
};

} // namespace

TEST_F(LabelViewsTest, LabelViewCentresCaptionsInTheirBands)
{
    const std::vector<const char*> captions = {"Filename:", "Language:", "ID:", "Author:"};
    const std::vector<rgb_color> drawn = LabelsDrawn(captions);
    // The first three samples are on the lines under bands 0, 1 and 2, each at a different x, so
    // the lines are seen at the left, in the middle and at the right.
    EXPECT_EQ(Describe(At(37, 24)), Describe(kBlack));
    EXPECT_EQ(Describe(At(0, 48)), Describe(kBlack));
    EXPECT_EQ(Describe(At(74, 72)), Describe(kBlack));
    EXPECT_EQ(Describe(At(37, 96)), Describe(kBlack)) << "bottom edge";
    EXPECT_EQ(Describe(At(74, 5)), Describe(kBlack)) << "right edge";
    // One pixel above the first line the background is back, so the line is not thicker upwards.
    EXPECT_EQ(Describe(At(37, 23)), Describe(kLabelGrey));
    EXPECT_EQ(Describe(At(2, 2)), Describe(kLabelGrey));

    const std::vector<rgb_color> expected = ReferenceDrawn(captions);
    // Compare() gives the number of differing pixels and a text about the first one, which becomes
    // the failure message.
    const auto [differing, first] = Compare(drawn, expected, kLabelFrame);
    EXPECT_EQ(differing, 0) << first;
    const std::vector<rgb_color> empty = ReferenceDrawn({nullptr, nullptr, nullptr, nullptr});
    EXPECT_GT(Compare(drawn, empty, kLabelFrame).first, 50) << "the captions show at all";
}

TEST_F(LabelViewsTest, MissingCaptionLeavesItsBandAndLineOut)
{
    // A caption wider than the view starts left of it and is cut off on both sides.
    const std::vector<const char*> captions = {"Filename:", nullptr,
                                               "ID:", "An author caption far too wide"};
    const std::vector<rgb_color> drawn = LabelsDrawn(captions);
    EXPECT_EQ(Describe(At(37, 48)), Describe(kLabelGrey)) << "no line under a missing band";
    // The line under the first band stays, since that band does have a caption.
    EXPECT_EQ(Describe(At(37, 24)), Describe(kBlack));
    const std::vector<rgb_color> expected = ReferenceDrawn(captions);
    const auto [differing, first] = Compare(drawn, expected, kLabelFrame);
    EXPECT_EQ(differing, 0) << first;
}

TEST(LumoraLabelViewTest, SettersTakeOwnershipAndFreeTheOldText)
{
    // The view keeps the very texts it is handed (it owns them and frees each when the
    // next one replaces it), and null clears a caption.
    LumoraLabelView labels(kLabelFrame);
    char* first = Copy("Filename:");
    labels.SetFilename(first);
    // Compares the pointers and not the characters, so a view that stored a copy would fail here.
    EXPECT_EQ(labels.Filename(), first);
    char* second = Copy("Dateiname:");
    // This frees the first text, so `first` must not be read from here on.
    labels.SetFilename(second);
    EXPECT_EQ(labels.Filename(), second);
    char* id = Copy("ID:");
    labels.SetID(id);
    EXPECT_EQ(labels.ID(), id);
    labels.SetID(nullptr);
    EXPECT_EQ(labels.ID(), nullptr);
    char* author = Copy("Author:");
    labels.SetAuthor(author);
    EXPECT_EQ(labels.Author(), author);
    EXPECT_EQ(labels.Language(), nullptr);
    EXPECT_STREQ(labels.Name(), "labelview");
    EXPECT_EQ(labels.ViewColor(), kLabelGrey);
}

TEST_F(LabelViewsTest, BackdropFillsItsWindow)
{
    Open(BRect(50, 50, 539, 325));
    // The backdrop is given the window and adds itself. The frame from 50 to 539 has a width of
    // 489, which makes 490 pixels, so (489, 275) is the last one in the corner.
    auto* backdrop = new VuBackdrop(fWindow, 179);
    Show();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(backdrop->Frame(), BRect(0, 0, 489, 275));
    EXPECT_EQ(fWindow->ChildAt(0), backdrop);
    EXPECT_EQ(fWindow->FindView("backdrop"), backdrop);
    fWindow->Unlock();
    const rgb_color grey = {179, 179, 179, 255};
    EXPECT_EQ(Describe(At(0, 0)), Describe(grey));
    EXPECT_EQ(Describe(At(489, 275)), Describe(grey));
    EXPECT_EQ(Describe(At(245, 130)), Describe(grey));
}

TEST_F(LabelViewsTest, BitmapViewDrawsItsBitmapAtTheOrigin)
{
    // The white samples below belong to the view around the bitmap, so they also show that it is
    // not stretched to the view's 40 × 40 pixels.
    Open(BRect(50, 50, 149, 149));
    auto* bitmap = new BBitmap(BRect(0, 0, 3, 3), B_RGB32);
    // BRect(0, 0, 3, 3) includes both edges and so has 4 × 4 pixels of 4 bytes each, 64 bytes with
    // no padding between rows.
    std::vector<uint8> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 0;       // blue
        red[i + 1] = 0;   // green
        red[i + 2] = 255; // red
        red[i + 3] = 255;
    }
    bitmap->SetBits(red.data(), int32(red.size()), 0, B_RGB32);
    // The view starts at (10, 10), so the bitmap covers 10 to 13 both ways and 14 is the first
    // pixel beyond it.
    auto* view = new BitmapView(BRect(10, 10, 49, 49), bitmap);
    view->SetViewColor(kWhite);
    fWindow->AddChild(view);
    fWindow->AddChild(new BitmapView(BRect(60, 10, 69, 19), nullptr));
    Show();
    EXPECT_EQ(Describe(At(10, 10)), Describe(kRed));
    EXPECT_EQ(Describe(At(13, 13)), Describe(kRed));
    EXPECT_EQ(Describe(At(14, 13)), Describe(kWhite));
    EXPECT_EQ(Describe(At(13, 14)), Describe(kWhite));
    EXPECT_EQ(Describe(At(65, 15)), Describe(kWhite)) << "no bitmap, nothing drawn";
}

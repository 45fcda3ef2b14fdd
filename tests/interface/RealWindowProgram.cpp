// A small program for the real-window test: two windows on whatever display the process
// gets, a red square and a line of text, and a report on standard output of every click,
// key, move and resize they receive. Keys: "c" copies a text to the clipboard, "v" prints
// the clipboard's text, "t" renames the window, "i" opens a text field with the focus and
// prints where its caret is, "q" quits. What the display hands SDL for an input method's
// candidate window is printed too.

#include "platform/app/Application.h"
#include "platform/app/Clipboard.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/TextView.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// SDL's own function, watched on the way: the display's calls bind to this one, which
// reports the rectangle and hands it on to SDL.
extern "C" void SDL_SetTextInputRect(const SDL_Rect* rect)
{
    using Function = void (*)(const SDL_Rect*);
    static const auto sdl = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "SDL_SetTextInputRect"));
    if (rect != nullptr) {
        std::printf("text input rect %d %d %d %d\n", rect->x, rect->y, rect->w, rect->h);
        std::fflush(stdout);
    }
    sdl(rect);
}

namespace {

class ProbeView : public BView {
public:
    ProbeView(BRect frame, const char* name)
        : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE)
    {
        SetViewColor(220, 220, 220);
    }

    void Draw(BRect) override
    {
        SetHighColor(255, 0, 0);
        FillRect(BRect(10, 10, 59, 59));
        SetHighColor(0, 0, 0);
        DrawString("Lumora \u0633\u0644\u0627\u0645", BPoint(70, 40));
        if (!fReported) {
            fReported = true;
            std::printf("drawn %s\n", Name());
            std::fflush(stdout);
        }
    }

    void MouseDown(BPoint where) override
    {
        std::printf("down %s %d %d\n", Name(), int(where.x), int(where.y));
        std::fflush(stdout);
        MakeFocus(true);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        if (numBytes == 1 && uint8(bytes[0]) < 32)
            std::printf("key %d\n", bytes[0]);
        else
            std::printf("key %s\n", bytes);
        std::fflush(stdout);
        if (std::strcmp(bytes, "q") == 0)
            be_app->PostMessage(B_QUIT_REQUESTED);
        if (std::strcmp(bytes, "t") == 0) {
            Window()->SetTitle("Lumora renamed");
            std::printf("titled\n");
            std::fflush(stdout);
        }
        if (std::strcmp(bytes, "i") == 0) {
            auto* field = new BTextView(BRect(70, 50, 220, 70), "field", BRect(0, 0, 150, 20),
                                        B_FOLLOW_NONE, B_WILL_DRAW);
            AddChild(field);
            field->SetText("abc");
            field->Select(2, 2);
            field->MakeFocus(true);
            const BPoint caret = field->ConvertToWindow(field->PointAt(2));
            std::printf("caret %d %d\n", int(std::floor(caret.x)), int(std::floor(caret.y)));
            std::fflush(stdout);
        }
        if (std::strcmp(bytes, "c") == 0 && be_clipboard->Lock()) {
            be_clipboard->Clear();
            be_clipboard->Data()->AddString("text/plain", "Gr\u00fc\u00dfe aus Lumora");
            be_clipboard->Commit();
            be_clipboard->Unlock();
            std::printf("copied\n");
            std::fflush(stdout);
        }
        if (std::strcmp(bytes, "v") == 0 && be_clipboard->Lock()) {
            const char* text = "";
            be_clipboard->Data()->FindString("text/plain", &text);
            std::printf("pasted %s\n", text);
            std::fflush(stdout);
            be_clipboard->Unlock();
        }
    }

private:
    bool fReported = false;
};

class ProbeWindow : public BWindow {
public:
    ProbeWindow(BRect frame, const char* title, const char* viewName)
        : BWindow(frame, title, B_TITLED_WINDOW, B_NOT_ZOOMABLE)
    {
        AddChild(new ProbeView(Bounds(), viewName));
    }

    void FrameMoved(BPoint where) override
    {
        std::printf("moved %s %d %d\n", Title(), int(where.x), int(where.y));
        std::fflush(stdout);
    }

    void FrameResized(float width, float height) override
    {
        std::printf("resized %s %d %d\n", Title(), int(width), int(height));
        std::fflush(stdout);
    }

    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

class ProbeApp : public BApplication {
public:
    ProbeApp() : BApplication("application/x-vnd.lumora-real-window") {}

    void ReadyToRun() override
    {
        std::printf("backend %s\n", DisplayServer::Default().BackendName());
        std::fflush(stdout);
        (new ProbeWindow(BRect(100, 100, 399, 299), "first", "probe"))->Show();
        (new ProbeWindow(BRect(500, 100, 699, 249), "second", "other"))->Show();
    }
};

} // namespace

// The desktop libraries keep some memory until exit without a pointer LeakSanitizer sees.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:libSDL2\nleak:libxcb.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

int main()
{
    ProbeApp app;
    app.Run();
    std::printf("quit\n");
    return 0;
}

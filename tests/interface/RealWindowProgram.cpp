// A small program for the real-window test: two windows on whatever display the process
// gets, a red square and a line of text, and a report on standard output of every click,
// key, move and resize they receive. Keys: "c" copies a text to the clipboard, "v" prints
// the clipboard's text, "t" renames the window, "i" opens a text field with the focus and
// prints where its caret is, "q" quits. What the display hands SDL for an input method's
// candidate window is printed too. In the field, "!" puts in SDL's queue the events an
// input method sends (preedits, a long one among them, a commit in two parts, then a typed
// key), and the field prints what reaches it and its text.

#include "platform/app/Application.h"
#include "platform/app/Clipboard.h"
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputDefs.h"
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

SDL_Event TextEvent(Uint32 type, Uint32 window, const char* text)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT) {
        event.text.windowID = window;
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    } else {
        event.edit.windowID = window;
        SDL_strlcpy(event.edit.text, text, sizeof event.edit.text);
    }
    return event;
}

// What an input method composing "日本語" three times over sends, and a key typed after.
void QueueInputMethodEvents()
{
    const Uint32 window = SDL_GetWindowID(SDL_GetKeyboardFocus());
    SDL_Event events[7];
    events[0] = TextEvent(SDL_TEXTEDITING, window, "\u306B\u307B");
    events[0].edit.start = 1;
    events[0].edit.length = 1;
    // Longer than SDL's own event holds.
    events[1].type = SDL_TEXTEDITING_EXT;
    events[1].editExt.windowID = window;
    events[1].editExt.text = SDL_strdup("\u306B\u307B\u3093\u3054\u306B\u307B\u3093\u3054"
                                        "\u306B\u307B\u3093\u3054");
    events[1].editExt.start = 12;
    events[1].editExt.length = 0;
    events[2] = TextEvent(SDL_TEXTINPUT, window, "\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E");
    events[3] = TextEvent(SDL_TEXTINPUT, window, "\u65E5\u672C\u8A9E");
    events[4] = TextEvent(SDL_TEXTEDITING, window, "");
    events[5] = SDL_Event{};
    events[5].type = SDL_KEYDOWN;
    events[5].key.windowID = window;
    events[5].key.keysym.sym = SDLK_x;
    events[5].key.keysym.scancode = SDL_SCANCODE_X;
    events[6] = TextEvent(SDL_TEXTINPUT, window, "x");
    // All at once, as SDL queues what one message of the method brings.
    SDL_PeepEvents(events, 7, SDL_ADDEVENT, 0, 0);
}

// A text field that reports what an input method brings it.
class ProbeField : public BTextView
{
public:
    ProbeField(BRect frame)
        : BTextView(frame, "field", BRect(0, 0, frame.Width(), frame.Height()), B_FOLLOW_NONE,
                    B_WILL_DRAW)
    {
    }

    void MessageReceived(BMessage* message) override
    {
        const char* text = "";
        bool confirmed = false;
        int32 start = -1, end = -1;
        if (message->what == B_INPUT_METHOD_EVENT) {
            message->FindString("be:string", &text);
            message->FindBool("be:confirmed", &confirmed);
            message->FindInt32("be:selection", 0, &start);
            message->FindInt32("be:selection", 1, &end);
        }
        BTextView::MessageReceived(message);
        if (message->what != B_INPUT_METHOD_EVENT)
            return;
        if (confirmed)
            std::printf("commit %s\ntext %s\n", text, Text());
        else
            std::printf("preedit %s %d %d\n", text, start, end);
        std::fflush(stdout);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        if (std::strcmp(bytes, "!") == 0) {
            QueueInputMethodEvents();
            return;
        }
        BTextView::KeyDown(bytes, numBytes);
        std::printf("field key %s\ntext %s\n", bytes, Text());
        std::fflush(stdout);
    }
};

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
            auto* field = new ProbeField(BRect(70, 50, 220, 70));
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

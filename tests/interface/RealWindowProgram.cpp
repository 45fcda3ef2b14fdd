// A small program for the real-window test: one window on whatever display the process
// gets, a red square and a line of text, and a report on standard output of every click
// and key it receives. "q" quits.

#include "platform/app/Application.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <cstdio>
#include <cstring>

namespace {

class ProbeView : public BView {
public:
    ProbeView(BRect frame) : BView(frame, "probe", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE)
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
            std::printf("drawn\n");
            std::fflush(stdout);
        }
    }

    void MouseDown(BPoint where) override
    {
        std::printf("down %d %d\n", int(where.x), int(where.y));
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
    }

private:
    bool fReported = false;
};

class ProbeWindow : public BWindow {
public:
    ProbeWindow()
        : BWindow(BRect(100, 100, 399, 299), "Lumora real window", B_TITLED_WINDOW,
                  B_NOT_ZOOMABLE)
    {
        AddChild(new ProbeView(Bounds()));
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
        (new ProbeWindow)->Show();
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

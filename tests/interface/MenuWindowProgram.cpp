// A small program for the real-window menu test: a window with a menu bar and a pop-up
// field, reporting on standard output where the menu titles are on the screen, where the
// items of a menu are once it opens, and which item the user chose. Ctrl+Q (the Quit
// item's shortcut) ends it.

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/Window.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr uint32 kChose = FourCC("CHOS");

// Prints one line of kind, name and whole screen coordinates, rounded to nearest: "title", "File"
// and (112.5, 107) give "title File 113 107". The flush matters because output to a pipe is
// buffered in blocks, and a waiting reader would otherwise not see the line in time.
void Report(const char* what, const char* name, BPoint screen)
{
    std::printf("%s %s %d %d\n", what, name, int(std::lround(screen.x)),
                int(std::lround(screen.y)));
    std::fflush(stdout);
}

BPoint Centre(BRect rect)
{
    return BPoint(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
}

// A menu that tells where its items are each time it opens.
class ReportingMenu : public BMenu
{
public:
    explicit ReportingMenu(const char* name) : BMenu(name) {}

    // A menu gets its window only when it opens, and screen positions need that window, so they
    // are reported here and not on construction. The base class runs first.
    void AttachedToWindow() override
    {
        BMenu::AttachedToWindow();
        for (int32 i = 0; i < CountItems(); i++)
            Report("item", ItemAt(i)->Label(), ConvertToScreen(Centre(ItemFrame(i))));
        // Comes after the item lines, so a reader that sees it already has the complete list for
        // this menu.
        std::printf("opened %s\n", Name());
        std::fflush(stdout);
    }
};

// Puts the label into the message as well, because the application receives only the message and
// prints the choice from it. A shortcut of 0 means none.
BMenuItem* Item(const char* label, char shortcut = 0)
{
    auto* message = new BMessage(kChose);
    message->AddString("label", label);
    return new BMenuItem(label, message, shortcut);
}

class MenuProgramWindow : public BWindow
{
public:
    MenuProgramWindow()
        : BWindow(BRect(100, 100, 499, 299), "menus", B_TITLED_WINDOW, B_NOT_ZOOMABLE)
    {
        auto* backdrop = new BView(Bounds(), "backdrop", B_FOLLOW_ALL, B_WILL_DRAW);
        backdrop->SetViewColor(224, 224, 224);
        AddChild(backdrop);
        fBar = new BMenuBar(BRect(0, 0, 20, 20), "menubar");
        auto* file = new ReportingMenu("File");
        file->AddItem(Item("New", 'N'));
        file->AddItem(Item("Open"));
        file->AddSeparatorItem();
        // Carries the quit message instead of kChose, so choosing it ends the program without a
        // "chose" line.
        file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
        // The choices are handled in the application's MessageReceived; without a target they
        // would go to this window instead.
        for (int32 i = 0; i < file->CountItems(); i++)
            file->ItemAt(i)->SetTarget(be_app);
        fBar->AddItem(file);
        auto* edit = new ReportingMenu("Edit");
        edit->AddItem(Item("Cut", 'X'));
        edit->ItemAt(0)->SetTarget(be_app);
        fBar->AddItem(edit);
        backdrop->AddChild(fBar);

        auto* languages = new BPopUpMenu("");
        // The last name is split so that the "a" is not taken as a further digit of the hex
        // escape.
        for (const char* name : {"English", "Deutsch",
                                 "Fran\xC3\xA7"
                                 "ais"})
            languages->AddItem(Item(name));
        for (int32 i = 0; i < languages->CountItems(); i++)
            languages->ItemAt(i)->SetTarget(be_app);
        languages->ItemAt(0)->SetMarked(true);
        fField = new BMenuField(BRect(10, 90, 250, 108), "languages", "Language:", languages);
        backdrop->AddChild(fField);
    }

    // Call it before Show: it reads the views without locking, which is fine only while the
    // window's thread is not yet running.
    void ReportTitles()
    {
        for (int32 i = 0; i < fBar->CountItems(); i++)
            Report("title", fBar->ItemAt(i)->Label(),
                   fBar->ConvertToScreen(Centre(fBar->ItemFrame(i))));
        Report("field", "languages",
               fField->MenuBar()->ConvertToScreen(Centre(fField->MenuBar()->Bounds())));
    }

    void WindowActivated(bool active) override
    {
        std::printf("active %d\n", active ? 1 : 0);
        std::fflush(stdout);
    }

    // Closing the window ends the whole program: the application is asked to quit too, and true
    // lets the window go.
    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }

private:
    BMenuBar* fBar;
    BMenuField* fField;
};

class MenuProgram : public BApplication
{
public:
    MenuProgram() : BApplication("application/x-vnd.lumora-menu-window") {}

    // Prints the title positions before the window shows and "shown" last, so a reader that waits
    // for "shown" already knows where to click.
    void ReadyToRun() override
    {
        std::printf("backend %s\n", DisplayServer::Default().BackendName());
        auto* window = new MenuProgramWindow();
        window->ReportTitles();
        window->Show();
        std::printf("shown\n");
        std::fflush(stdout);
    }

    void MessageReceived(BMessage* message) override
    {
        const char* label = "";
        // Both the code and the label must be there; otherwise the message goes to the base class,
        // which also deals with quitting.
        if (message->what == kChose && message->FindString("label", &label) == B_OK) {
            std::printf("chose %s\n", label);
            std::fflush(stdout);
            return;
        }
        BApplication::MessageReceived(message);
    }
};

} // namespace

// The desktop libraries keep some memory until exit without a pointer LeakSanitizer sees.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // One pattern per line; LeakSanitizer drops leaks whose call stack matches one of them.
    return "leak:libX11.so\nleak:libSDL2\nleak:libxcb.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

int main()
{
    // The constructor sets be_app, which the window's items use as their target, so the
    // application must exist before the window does.
    MenuProgram app;
    app.Run();
    // Reached only after the message loop has returned, so it marks an orderly end. Returning from
    // main flushes it.
    std::printf("quit\n");
    return 0;
}

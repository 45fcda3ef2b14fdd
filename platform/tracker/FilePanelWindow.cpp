/*
 * Shows one folder at a time and turns what the user picks there into a message for the panel's
 * target. SetDirectory is where the folder changes; it calls Reload, which reads the folder from
 * disk and refills both lists. The buttons, the name field and the lists report by message to
 * MessageReceived, which calls EnterFolder, Answer or Cancel. Answer and Cancel both start from a
 * copy of fMessage, or from a default code, and send the result to fTarget.
 */
#include "platform/tracker/FilePanelWindow.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/Beep.h"
#include "platform/interface/Button.h"
#include "platform/interface/Screen.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextView.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/StorageDefs.h"
#include "platform/tracker/FileListView.h"
#include "platform/tracker/RefFilter.h"

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <sys/stat.h>

// Sections: the name field, construction, settings, listing, answers, input.

namespace {

constexpr uint32 kDefaultPressed = FourCC("_FPD");
constexpr uint32 kCancelPressed = FourCC("_FPC");
constexpr uint32 kNameEntered = FourCC("_FPN");
// EnterFolder knows this row by its position, not by its text, so it has to stay first in the
// folder list.
const char* const kParentRow = "..";

// The one-line name field of a save panel: Enter saves rather than starting a line.
class PanelNameField : public BTextView
{
public:
    PanelNameField(BRect frame)
        : BTextView(frame, "name", BRect(2, 2, frame.Width() - 2, frame.Height() - 2),
                    B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE)
    {
        SetWordWrap(false);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        // Enter is kept from BTextView, which would put a line break in the name. The window gets
        // a message instead and saves from its own MessageReceived.
        if (numBytes == 1 && bytes[0] == B_ENTER) {
            Window()->PostMessage(kNameEntered);
            return;
        }
        BTextView::KeyDown(bytes, numBytes);
    }

    void Draw(BRect update) override
    {
        // The frame goes on after the text, so that the base class cannot paint over it.
        BTextView::Draw(update);
        SetHighColor(IsFocus() ? make_color(0, 95, 200) : make_color(118, 118, 118));
        StrokeRect(Bounds());
    }
};

// A name the panel may hand on as a file in its folder: nothing that leaves the folder.
bool IsPlainName(const std::string& name)
{
    // ".profile" and "a..b" pass; "", "..", "a/b" and "/etc" do not. A std::string can hold a zero
    // byte, at which C path calls would cut the name short.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

// --- Construction.

FilePanelWindow::FilePanelWindow(file_panel_mode mode, BMessenger target,
                                 const std::string& directory, uint32 nodeFlavors,
                                 bool multipleSelection, BMessage* message, BRefFilter* filter,
                                 bool modal, bool hideWhenDone)
    : BWindow(BRect(0, 0, 519, 379), mode == B_SAVE_PANEL ? "Save" : "Open",
              modal ? B_MODAL_WINDOW : B_TITLED_WINDOW, B_NOT_ZOOMABLE),
      fMode(mode), fTarget(target), fNodeFlavors(nodeFlavors), fMessage(message), fFilter(filter),
      fHideWhenDone(hideWhenDone)
{
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    // Centred across, with a third of the spare height above. A screen frame 1919 wide and 1079
    // high gives (699, 233); floor keeps the window on whole pixels.
    MoveTo(std::floor((screen.Width() - 520) / 2), std::floor((screen.Height() - 380) / 3));

    auto* backdrop = new BView(Bounds(), "panelbackdrop", B_FOLLOW_ALL, B_WILL_DRAW);
    backdrop->SetViewColor(232, 232, 232);
    AddChild(backdrop);

    fPath = new BStringView(BRect(10, 6, 509, 24), "path", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    backdrop->AddChild(fPath);

    // The lists of a save panel end higher, clear of the name field that starts at 310.
    float listBottom = mode == B_SAVE_PANEL ? 300 : 330;
    fFolders = new FileListView(BRect(0, 0, 160 - B_V_SCROLL_BAR_WIDTH, listBottom - 32), "folders",
                                false);
    fFolders->SetResizingMode(B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM);
    auto* folderScroll =
        new BScrollView("folderscroll", fFolders, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, 0, false,
                        true, B_PLAIN_BORDER);
    folderScroll->MoveTo(10, 30);
    backdrop->AddChild(folderScroll);

    // A save panel takes a single name, so several files can be chosen only when opening.
    fFiles = new FileListView(BRect(0, 0, 336 - B_V_SCROLL_BAR_WIDTH, listBottom - 32), "files",
                              mode == B_OPEN_PANEL && multipleSelection);
    auto* fileScroll =
        new BScrollView("filescroll", fFiles, B_FOLLOW_ALL, 0, false, true, B_PLAIN_BORDER);
    fileScroll->MoveTo(174, 30);
    backdrop->AddChild(fileScroll);

    if (mode == B_SAVE_PANEL) {
        backdrop->AddChild(new BStringView(BRect(10, 312, 60, 332), "namelabel",
                                           "Name:", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM));
        fName = new PanelNameField(BRect(62, 310, 509, 332));
        backdrop->AddChild(fName);
    }
    fCancelButton = new BButton(BRect(330, 344, 415, 369), "cancel", "Cancel",
                                new BMessage(kCancelPressed), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    fDefaultButton =
        new BButton(BRect(424, 344, 509, 369), "default", mode == B_SAVE_PANEL ? "Save" : "Open",
                    new BMessage(kDefaultPressed), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    fDefaultButton->MakeDefault(true);
    backdrop->AddChild(fCancelButton);
    backdrop->AddChild(fDefaultButton);

    // Has to come after the path view and both lists are made, because Reload writes to them.
    SetDirectory(directory);
    if (fName != nullptr)
        fName->MakeFocus(true);
    else
        fFiles->MakeFocus(true);
}

// Defined here, where RefFilter.h is included: the header only declares BRefFilter, and unique_ptr
// needs the whole type to delete it.
FilePanelWindow::~FilePanelWindow() = default;

// --- Settings.

void FilePanelWindow::SetPanelMessage(BMessage* message)
{
    fMessage.reset(message != nullptr ? new BMessage(*message) : nullptr);
}

void FilePanelWindow::SetSaveText(const char* text)
{
    // An open panel has no name field, so the call does nothing there.
    if (fName == nullptr)
        return;
    fName->SetText(text);
    // With the whole name selected, the first key typed replaces it.
    fName->SelectAll();
}

void FilePanelWindow::SetRefFilter(BRefFilter* filter)
{
    fFilter.reset(filter);
    // The rows on show were chosen by the old filter, so the folder is read again. A null filter
    // lets every entry through to the flavor test.
    Reload();
}

void FilePanelWindow::SetDirectory(const std::string& directory)
{
    std::string path = directory.empty() ? "/" : directory;
    // "/home/me//" becomes "/home/me", while "///" stops at "/". PathOf and the parent step in
    // EnterFolder count on there being no slash at the end.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat status;
    // A path that is missing or is no folder leaves the current folder and its lists as they were.
    // stat follows links, so a link to a folder is accepted.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    fDirectory = path;
    Reload();
}

std::string FilePanelWindow::PathOf(const std::string& name) const
{
    // The root already ends in a slash: "etc" gives "/etc" there, and "/home" with "me" gives
    // "/home/me".
    return fDirectory == "/" ? "/" + name : fDirectory + "/" + name;
}

// --- Listing.

void FilePanelWindow::Reload()
{
    fPath->SetText(fDirectory.c_str());
    std::vector<std::string> folders, files;
    // A folder that cannot be opened shows no entries, though it still gets its parent row and so
    // can be left.
    if (DIR* dir = opendir(fDirectory.c_str())) {
        while (dirent* found = readdir(dir)) {
            std::string name = found->d_name;
            if (name == "." || name == "..")
                continue;
            std::string path = PathOf(name);
            struct stat status;
            struct stat linkStatus;
            // An entry may be removed between readdir and this call; it is then left out.
            if (lstat(path.c_str(), &linkStatus) != 0)
                continue;
            // Taken from lstat, since the stat below describes the target and no longer shows that
            // the entry is a link.
            bool isLink = S_ISLNK(linkStatus.st_mode);
            // A link counts as what it points to; a broken one as a file.
            if (stat(path.c_str(), &status) != 0)
                status = linkStatus;
            bool isFolder = S_ISDIR(status.st_mode);
            // Folders are put to the filter too, so one it refuses cannot be entered from the
            // list. An entry without a type is passed as "".
            if (fFilter != nullptr) {
                entry_ref ref(path);
                BNode node(&ref);
                char type[B_MIME_TYPE_LENGTH] = "";
                BNodeInfo info(&node);
                if (info.GetType(type) != B_OK)
                    type[0] = '\0';
                if (!fFilter->Filter(&ref, &node, &status, type))
                    continue;
            }
            // Folders can be navigated whatever the flavors are. With B_SYMLINK_NODE alone, a link
            // to a file or a broken link is listed, but a plain file is not.
            if (isFolder)
                folders.push_back(name);
            else if (fNodeFlavors == 0 || (fNodeFlavors & B_FILE_NODE) ||
                     (isLink && (fNodeFlavors & B_SYMLINK_NODE)))
                files.push_back(name);
            // The folder "src" then stands in both lists, as "src" and as "src/". No file name can
            // hold a slash, so the mark is unambiguous; Answer takes it off again.
            if (isFolder && (fNodeFlavors & B_DIRECTORY_NODE))
                files.push_back(name + "/");
        }
        closedir(dir);
    }
    // Sorted by byte value, so "Zoo" comes before "apple". The parent row is added after sorting
    // to keep it on top.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    fHasParentRow = fDirectory != "/";
    if (fHasParentRow)
        folders.insert(folders.begin(), kParentRow);
    fFolders->SetNames(std::move(folders));
    fFiles->SetNames(std::move(files));
}

void FilePanelWindow::EnterFolder(int32 row)
{
    if (row < 0 || row >= fFolders->CountRows())
        return;
    if (fHasParentRow && row == 0) {
        // The parent is cut from the path's text: "/home/me" gives "/home", and "/home", whose
        // only slash is at 0, gives "/". Leaving a folder entered through a link therefore returns
        // to where the link is.
        size_t slash = fDirectory.find_last_of('/');
        SetDirectory(slash == 0 ? "/" : fDirectory.substr(0, slash));
        return;
    }
    SetDirectory(PathOf(fFolders->Names()[size_t(row)]));
}

// --- Answers.

void FilePanelWindow::Answer()
{
    if (fMode == B_OPEN_PANEL) {
        std::vector<int32> rows = fFiles->Selection();
        if (rows.empty()) {
            // Nothing chosen among the files: Open goes into the chosen folder.
            std::vector<int32> folders = fFolders->Selection();
            if (!folders.empty())
                EnterFolder(folders.front());
            else
                beep();
            return;
        }
        // Filling in a copy leaves fMessage without the refs of this answer, so a panel that stays
        // up can answer again.
        BMessage answer(fMessage != nullptr ? *fMessage : BMessage(B_REFS_RECEIVED));
        for (int32 row : rows) {
            std::string name = fFiles->Names()[size_t(row)];
            if (!name.empty() && name.back() == '/')
                name.pop_back();
            entry_ref ref(PathOf(name));
            answer.AddRef("refs", &ref);
        }
        fTarget.SendMessage(&answer);
    } else {
        std::string name = fName->Text();
        // A name that is refused only beeps; the panel stays up and nothing is sent.
        if (!IsPlainName(name)) {
            beep();
            return;
        }
        BMessage answer(fMessage != nullptr ? *fMessage : BMessage(B_SAVE_REQUESTED));
        entry_ref directory(fDirectory);
        answer.AddRef("directory", &directory);
        answer.AddString("name", name);
        fTarget.SendMessage(&answer);
    }
    if (fHideWhenDone && !IsHidden())
        Hide();
}

void FilePanelWindow::Cancel()
{
    // A panel already hidden has been answered or given up, so a second cancel sends no second
    // B_CANCEL.
    if (IsHidden())
        return;
    Hide();
    // The copy carries the fields its owner put in the message, so the owner can tell
    // which of its panels was given up.
    const uint32 answerCode = fMode == B_OPEN_PANEL ? uint32(B_REFS_RECEIVED)
                                                    : uint32(B_SAVE_REQUESTED);
    BMessage cancelled(fMessage != nullptr ? *fMessage : BMessage(answerCode));
    // The code has to be saved before the next line replaces it. An open panel without a message
    // sends B_CANCEL with B_REFS_RECEIVED in "old_what".
    cancelled.AddInt32("old_what", int32(cancelled.what));
    cancelled.what = B_CANCEL;
    fTarget.SendMessage(&cancelled);
}

// --- Input.

void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_KEY_DOWN) {
        const char* bytes = nullptr;
        // Caught before the focused view sees the key, so Escape works from the lists, the name
        // field and the buttons alike. The second byte must be the closing zero, which leaves out
        // longer sequences that begin with Escape.
        if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr &&
            bytes[0] == B_ESCAPE && bytes[1] == '\0') {
            Cancel();
            return;
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
    // Both lists send the same codes; this pointer tells which of them is speaking.
    void* list = nullptr;
    message->FindPointer("list", &list);
    switch (message->what) {
    case kDefaultPressed:
    case kNameEntered:
        Answer();
        return;
    case kCancelPressed:
        Cancel();
        return;
    case FileListView::kInvoked:
        if (list == fFolders)
            EnterFolder(fFolders->CurrentRow());
        else
            Answer();
        return;
    case FileListView::kParentAsked:
        // At the root, row 0 is an ordinary folder, and without this test asking for the parent
        // would enter it.
        if (fHasParentRow)
            EnterFolder(0);
        return;
    case FileListView::kSelectionChanged:
        if (list == fFiles) {
            // Only one list keeps a selection. Answer relies on this: with no file chosen, it goes
            // into the chosen folder.
            fFolders->DeselectAll();
            std::vector<int32> rows = fFiles->Selection();
            if (fName != nullptr && rows.size() == 1)
                SetSaveText(fFiles->Names()[size_t(rows.front())].c_str());
        } else if (list == fFolders) {
            fFiles->DeselectAll();
        }
        return;
    default:
        BWindow::MessageReceived(message);
        return;
    }
}

bool FilePanelWindow::QuitRequested()
{
    // The close box (a quit request that reaches the window itself) cancels: the panel's
    // owner ends the window with the panel. The application asking as it quits is told yes.
    if (CurrentMessage() != nullptr && CurrentMessage()->what == B_QUIT_REQUESTED) {
        Cancel();
        // Refusing keeps the window alive, so the hidden panel can be shown again.
        return false;
    }
    return true;
}

#include "editor/window/LumoraTextView.h"

#include "editor/app/EditorCommands.h"
#include "editor/app/TypingTask.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraStringUpdate.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/InputDefs.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::atomic<uint64> sNextSerial{1};

// Every editor alive, so that a target being destroyed can reach the editors aimed at it.
std::mutex sEditorsMutex;
std::vector<LumoraTextView*> sEditors;

} // namespace

LumoraTextView::LumoraTextView(LumoraStringUpdate* target, BRect frame, const char* name,
                               BRect textRect, uint32 resizingMode, uint32 flags)
    : BTextView(frame, name, textRect, resizingMode, flags), fTarget(target),
      fSerial(sNextSerial.fetch_add(1))
{
    std::lock_guard lock(sEditorsMutex);
    sEditors.push_back(this);
}

LumoraTextView::~LumoraTextView()
{
    Commit();
    std::lock_guard lock(sEditorsMutex);
    sEditors.erase(std::find(sEditors.begin(), sEditors.end(), this));
}

void LumoraTextView::TargetDestroyed(const LumoraStringUpdate* target)
{
    std::lock_guard lock(sEditorsMutex);
    for (LumoraTextView* editor : sEditors)
        if (editor->fTarget == target)
            editor->fTarget = nullptr;
}

void LumoraTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1 || (bytes[0] != B_TAB && bytes[0] != B_ENTER)) {
        BTextView::KeyDown(bytes, numBytes);
        return;
    }
    // A field holds one line: Tab and Enter never go into the text.
    if (!Commit()) {
        SelectAll();
        return;
    }
    if (be_app != nullptr) {
        BMessage close(EditorCommand::kDestroyEditor);
        close.AddInt64(kEditorField, int64(fSerial));
        be_app->PostMessage(&close);
    }
}

bool LumoraTextView::Commit()
{
    if (fTarget == nullptr)
        return true;
    const BPoint cell = fTarget->CurrentCell();
    const char* text = Text();
    if (!fTarget->AcceptsText(text, cell))
        return false;
    const char* old = fTarget->GetText(cell);
    // Opening and leaving the editor without a change must leave the document as it was,
    // clean or dirty.
    if (!fCommitted && std::strcmp(old != nullptr ? old : "", text) == 0)
        return true;
    auto task = std::make_unique<TypingTask>(old, cell, fTarget);
    task->Commit(text);
    fCommitted = true;
    if (LumoraAppInterface* app = LumoraAppInterface::Get())
        app->AddUndoTask(task.release());
    return true;
}

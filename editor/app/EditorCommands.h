#pragma once

#include "platform/kernel/Types.h"

// The command messages of the editor. Menu items, the controls of the auxiliary windows,
// the file panels and the in-place editor send them to the application object.
namespace EditorCommand {

constexpr uint32 kNew = FourCC(" NEW");
constexpr uint32 kOpen = FourCC("OPEN");
constexpr uint32 kClose = FourCC("CLOS");
constexpr uint32 kSave = FourCC("SAVE");
constexpr uint32 kSaveAll = FourCC("SVAL");
constexpr uint32 kSaveAs = FourCC("SVAS");
constexpr uint32 kSavePanelAnswer = FourCC("RFSA");
constexpr uint32 kNewEntry = FourCC("NENT");
constexpr uint32 kDeleteEntry = FourCC("DENT");
constexpr uint32 kUndo = FourCC("UNDO");
constexpr uint32 kRedo = FourCC("REDO");
constexpr uint32 kCut = FourCC("CCUT");
constexpr uint32 kCopy = FourCC("COPY");
constexpr uint32 kPaste = FourCC("PSTE");
constexpr uint32 kClear = FourCC("CLER");
constexpr uint32 kFind = FourCC("FIND");
constexpr uint32 kDoFind = FourCC("DOFD");
constexpr uint32 kPreferences = FourCC("PREF");
constexpr uint32 kDecimal = FourCC(" DEC");
constexpr uint32 kHexadecimal = FourCC(" HEX");
constexpr uint32 kHighlightColor = FourCC("HILI");
constexpr uint32 kSelectionColor = FourCC("SELC");
constexpr uint32 kWritePreferences = FourCC("WPRF");
constexpr uint32 kDestroyEditor = FourCC("DEDT");
constexpr uint32 kAbout = FourCC("ABOT");
// The current column to and from a gettext PO file, and the answers of their panels.
constexpr uint32 kImportPo = FourCC("IMPO");
constexpr uint32 kExportPo = FourCC("EXPO");
constexpr uint32 kImportPoAnswer = FourCC("RFIP");
constexpr uint32 kExportPoAnswer = FourCC("RFEP");
// The language settings program's broadcast, with the int32 "langid".
constexpr uint32 kLanguageChanged = FourCC("LUUL");

} // namespace EditorCommand

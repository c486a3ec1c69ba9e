#pragma once
// The 插入 menu: every symbol the keys enter, each item naming its key and doing exactly what
// the key does (the key is dispatched), so a newcomer finds the symbols and learns the keys.
// Bar-line styles the bar-line key reaches by pressing it again are inserted in that style at
// once; their item says so.

#include <vector>

#include "editor/edit_mode.h"
#include "format/symbol_barline.h"

namespace nuo4 {

struct TrecNuo4InsertMenuItem {
    const char* Submenu;  // UTF-8 caption of the submenu, "" for the menu itself
    const char* Caption;  // UTF-8
    const char* Keys;     // the key in the typing notation ("Ctrl+3", "F8"), "" for none
    TNuo4EditMode Mode;   // the mode the key belongs to; the menu switches there first
    const char* Tip;      // UTF-8 tool tip: what to select or where to put the caret first
    // A bar line in this style at the caret instead of the key (-1: the key's own effect).
    int BarlineStyle = -1;
};

const std::vector<TrecNuo4InsertMenuItem>& Nuo4InsertMenuItems();

}  // namespace nuo4

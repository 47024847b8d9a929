// F1 on a highlighted menu item opens the help topic of its command (0x10000 + the command's
// number). While a menu is open GTK gives every key to the menu, never to the program's
// windows or their key table: the key is caught on the menus themselves.
#pragma once

class wxMenuBar;

/// Catches F1 on every menu of aBar and their submenus, for as long as the menus live: with an
/// item highlighted, the menus close and the topic of the item's command opens; with none,
/// the key goes on to the menu.
void CatchMenuHelpKey(wxMenuBar& aBar);

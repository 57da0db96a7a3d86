// The "人物編集" flow of the main menu.
#pragma once

// Shows the person list and opens the person editor on the person clicked;
// back on the list after the editor, until the list is left with a right
// click or the program is quitting.
void EditPersons();

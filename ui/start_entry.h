#pragma once
// A list's start entry: the page records it on the list as it builds the list, and the window
// selects the start entries of every list under a page once it has created the page, as it did
// when lists learnt their entries only after the form was built.

class QComboBox;
class QListWidget;
class QWidget;

void setStartEntry(QComboBox* list, int entry);
void setStartEntry(QListWidget* list, int row);

// Selects the recorded start entry of `root` and of every list under it; others keep theirs.
void selectStartEntries(QWidget* root);

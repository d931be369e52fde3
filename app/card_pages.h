#pragma once
// The card pages of the window, each at its tab, and the wiring between pages that remains.
// Adding a card family adds one entry here.

#include <vector>

struct PageContext;
class Page;
class TForm1;

struct CardPageEntry {
    int tab;  // 2 to 5: S50/S70, Ultralight, ISO14443B, ISO15693
    Page* (*create)(const PageContext& context);
};

const std::vector<CardPageEntry>& cardPages();

// Connects what one page does for another, once every page is installed.
void wireCardPages(TForm1& window);

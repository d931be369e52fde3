#pragma once
// The card pages of the window, each at its tab. Adding a card family adds one entry here; no
// page reaches into another.

#include <vector>

struct PageContext;
class Page;

struct CardPageEntry {
    int tab;  // 2 to 5: S50/S70, Ultralight, ISO14443B, ISO15693
    // rfidctl's word for the family, as the card workbench names a card it found.
    const char* family;
    Page* (*create)(const PageContext& context);
};

const std::vector<CardPageEntry>& cardPages();
